#pragma once
// Export of the selected elements of the profile drawing, as an element-block
// file (qgf) or as DXF through the template "DXF.txt". No menu item runs it;
// it acts only while the profile view is shown.

class TFORMA;

void MENU_Edycja_EksportClick(TFORMA& form);
