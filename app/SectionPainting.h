#pragma once

class TFORMA;

// Installs the element, node and rod painters of the section view.
void InstallSectionPainters(TFORMA& form);
