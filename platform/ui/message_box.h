#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::ui {

// The buttons argument of VB's MsgBox: one button set, plus one icon, plus one default button,
// plus the modality. The names are VB's, as the program writes them.
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;

inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;

inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;

inline constexpr int vbApplicationModal = 0;
inline constexpr int vbSystemModal = 4096;

// What MsgBox returns: the button that was chosen.
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// VB's MsgBox. With an operator present it shows a modal message box with German buttons and
// returns the chosen button. Without a display or in an unattended run nothing is shown: the
// box is written to the message log and stderr and its default button is the answer, so no
// unattended run waits on a dialog. An empty title shows the application's name.
int MsgBox(const std::string& prompt, int buttons = vbOKOnly, const std::string& title = "");

// The answers of the buttons of the set in `buttons`, left to right (vbYesNo: vbYes, vbNo). An
// unknown set shows OK only.
std::vector<int> MsgBoxButtonAnswers(int buttons);

// The answer of the button that the vbDefaultButtonN bits select; the first button when the set
// has fewer buttons than that.
int MsgBoxDefaultAnswer(int buttons);

// The German caption of the button that gives `answer` ("Ja" for vbYes).
std::string MsgBoxAnswerText(int answer);

// Test seam: while set, MsgBox asks this function instead of the operator or the default rule,
// and returns what it returns. An empty function removes it.
using MsgBoxAnswerer =
    std::function<int(const std::string& prompt, int buttons, const std::string& title)>;
void SetMsgBoxAnswerer(MsgBoxAnswerer answerer);

}  // namespace platform::ui
