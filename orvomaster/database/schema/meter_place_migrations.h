#pragma once

#include "platform/vb/variant.h"

// Data migrations of the basis database for meter places, interface numbers and the parts of
// virtual meters. The schema update calls each of them as one of its steps, through DAO on
// daoBasis (which must be open). None shows a message; none lets an error reach the caller:
// where a step fails the procedure ends (or goes on, where noted) and the update goes on.
namespace orvo {

// Copies the month index of each reading period (ma.TmMon) into its monvkkst rows. An
// error ends it with the text in LetzterFehler.
void UpdateMonvkkstTmMon();

// Builds tbZaehlerPlatz from the distinct place data of the meters, assigns every meter to
// the places of its place text, takes install date and reading from its earliest tariff-5
// reading and writes the place numbers into vk in slices of 20000 record numbers. Every
// statement is guarded: a failure is logged ("Fehler UpdateZaehlerplatz : ...") and the
// next statement runs.
void UpdateZaehlerplatz();

// Adds the link type "TCP/IP" to MODEM when it is missing. An error ends it with the text
// in LetzterFehler.
void UpdateModemTCPIP();

// Fills TmMonEinBau and TmMonAusBau of every tbZaehlerPlatzZuOrdnung row from EinbauDat and
// AusbauDat, in one transaction; an empty date gives 0. An error rolls the transaction back
// and ends it with the text in LetzterFehler.
void UpdateZaehlerPlatzTmMon();

// Rebuilds the SummeRestZuO rows of every meter whose ZQUELLE is "virtuell", then copies the
// level of each virtual meter into Lznr_Stufe of its rows. When the virtual meters cannot be
// read, the copy does not run; the text goes to LetzterFehler.
void UpdateSummeRestZuO();

// Replaces the part rows of one virtual meter. A sum meter ("summe") gets the meters one level
// deeper whose FELD begins with its FELD, each with vz 1; a rest meter ("rest") gets the
// meters of its own level with exactly its FELD (vz 1) and those one level deeper whose FELD
// begins with it (vz -1). Rest meters are never parts, nor are meters without a ZNR or FELD;
// texts compare as the database does, without regard to case. The FELD is matched by the
// program, never pasted into SQL, so an apostrophe or a wildcard character in it stands for
// itself. A meter of any other kind keeps no rows. Every statement is guarded: a failure
// leaves its text in LetzterFehler and the next one runs.
void WriteSummeRestZuO(platform::vb::Variant& lznr, platform::vb::Variant& stufe,
                       platform::vb::Variant& feld, platform::vb::Variant& kind);

// Sets the interface number of every meter: 2 for M-Bus meters and the upper inputs of a few
// fixed collectors of this installation, 1 for all others. Stops at the first statement that
// fails; the error is neither logged nor kept.
void UpdateSchnittstellenNr();

}  // namespace orvo
