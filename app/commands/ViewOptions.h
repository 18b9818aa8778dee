#pragma once
// The view options of the Document shown by check marks: the hidden rod
// layers and rod numbers, the measures at the cursor ("Miary przy kursorze")
// and the inclination at the cursor (TOLM_check_Katy). A check mark without a
// bound command writes its option when it changes; a bound command changes
// the option itself and calls ShowViewOptions. Painting and tools read the
// Document only.

class TFORMA;

// Connects the check marks to the options and shows the options.
void BindViewOptions(TFORMA& form);
// Sets every check mark from the Document.
void ShowViewOptions(TFORMA& form);
