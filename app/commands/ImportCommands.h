#pragma once
// The command "Importuj podkład": a DXF file, or one page of a PDF file, as the
// background of the section view.

class TFORMA;

// The command itself.
void MENU_Funkcje_ZaladujPodkladClick(TFORMA& form);
