#pragma once
// The zoom commands of the menu "Powiększenie" and the tool bars, the zoom
// list and the two scale lists of TOLM. Each acts on the visible view (the
// section MAPA, or the profile PROF in profile mode) and ends in one redraw.

class TFORMA;

void MENU_Powiekszenie_PowiekszClick(TFORMA& form);
void MENU_Powiekszenie_PomniejszClick(TFORMA& form);
// Starts or ends the dynamic zoom tool (mode 17) of the visible view.
void MENU_Powiekszenie_DynamiczneClick(TFORMA& form);
void MENU_Powiekszenie_DopasujClick(TFORMA& form);
void MENU_Powiekszenie_OryginalneClick(TFORMA& form);
// The section view back to its origin.
void MENU_Powiekszenie_PoczatekClick(TFORMA& form);
// One wheel notch (the sign of delta) over the window zooms the visible view
// about its centre; false when no view is shown.
bool ZoomByWheel(TFORMA& form, int delta);
// A zoom chosen or typed in TOLM_cmbZoom.
void TOLM_cmbZoomClick(TFORMA& form);
// A scale chosen or typed in TOLM_cmbSkaPoz / TOLM_cmbSkaPio; a text that is
// no positive number keeps the scale in use.
void TOLM_cmbSkaPozChange(TFORMA& form);
void TOLM_cmbSkaPioChange(TFORMA& form);
// Enter or leaving the zoom box or a scale box whose text is not the zoom or
// scale in force shows that one again.
void InstallZoomAndScaleBoxes(TFORMA& form);
