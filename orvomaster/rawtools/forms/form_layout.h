#pragma once

#include <functional>
#include <string>

class QWidget;

namespace orvo {

class A_LeerForm;

// The layout rules that the raw-data tools' forms share. Their lengths are in twips, as the
// forms' layouts are written (15 twips a pixel).

// Twips of a pixel length.
inline int Tw(int px) { return px * 15; }

// Runs one layout step; a failure is logged ("Fehler in Form_Resize : ") and the next step runs.
void Schritt(const std::function<void()>& tun);

// Sets the height of `w` to `twips`; a negative one is refused as the control refuses it.
void SetzeHoehe(QWidget* w, int twips);

// Starts a layout pass: false (and "Form_Resize Geschw Problem" logged) while one runs, else
// `guard` marks the pass as running until the caller clears it.
bool LayoutBeginnen(std::string& guard);

// The first steps of a list form's own layout: both panes at the top left, as high as the
// form less 400 and as wide less 100, and the two button frames 200 narrower than the list pane.
void ListenformRahmenLegen(A_LeerForm& form);

// The steps after the list's height: the edit grid centred on the edit pane, the search row
// 100 and the button frames 500 below the list with Label1 above them, and the edit grid cut
// to the list pane when it no longer fits.
void ListenformReihenLegen(A_LeerForm& form);

}  // namespace orvo
