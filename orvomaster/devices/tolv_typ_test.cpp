/*
 * Checks that a new collector record starts with zeros, empty texts and blank fixed-width texts,
 * that the node address is held at four characters, and that copying a record out of a list copies
 * every nested input, file and output too.
 */
#include "orvomaster/devices/tolv_typ.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvo {
namespace {

TEST(TolvTypTest, ANewRecordHoldsEmptyTextsZerosAndBlankFixedTexts) {
  TolvTyp record;
  EXPECT_EQ(record.iernr, 0);
  EXPECT_EQ(record.iername, "");
  // Fixed-width texts start as blanks of their full width, not as empty strings.
  EXPECT_EQ(record.KNOTENADR.str(), "    ");
  EXPECT_EQ(record.Status.str(), "      ");
  // The highest index of each array is 150, 11 and 32, so these reads test the bounds as well.
  EXPECT_EQ(record.Eing[150].lznr, 0);
  EXPECT_EQ(record.HS_Datei[11].HS_DName, "");
  EXPECT_EQ(record.Ausg[32].MessEing, 0);
}

TEST(TolvTypTest, NodeAddressIsPaddedOrCutToFourCharacters) {
  TolvTyp record;
  // Longer text is cut to four characters, shorter text padded with blanks.
  record.KNOTENADR = "12345";
  EXPECT_EQ(record.KNOTENADR.str(), "1234");
  record.KNOTENADR = "12";
  EXPECT_EQ(record.KNOTENADR.str(), "12  ");
}

TEST(TolvTypTest, ACopyOfAListElementIsIndependent) {
  std::vector<TolvTyp> liste(2);
  liste[1].MsgRead = "y0001x";
  liste[1].Eing[3].Zname = "Halle";
  liste[1].HS_Datei[0].HS_BefRead = "r0";
  liste[1].Ausg[2].AusgName = "Pumpe";

  // A plain assignment; the writes below must not reach the list element.
  TolvTyp akt = liste[1];
  akt.MsgRead = "anders";
  akt.Eing[3].Zname = "Büro";
  akt.HS_Datei[0].HS_BefRead = "R0";
  akt.Ausg[2].AusgName = "Lüfter";
  akt.KNOTENADR = "9";

  EXPECT_EQ(liste[1].MsgRead, "y0001x");
  EXPECT_EQ(liste[1].Eing[3].Zname, "Halle");
  EXPECT_EQ(liste[1].HS_Datei[0].HS_BefRead, "r0");
  EXPECT_EQ(liste[1].Ausg[2].AusgName, "Pumpe");
  EXPECT_EQ(liste[1].KNOTENADR.str(), "    ");
}

}  // namespace
}  // namespace orvo
