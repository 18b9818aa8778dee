#include "app/BackgroundImport.h"
#include "app/ProjectCommands.h"
#include "app/views/SectionPainting.h"
#include "app/SectionTools.h"
#include "app/TFORMA.h"

// Command handlers, tools and layer painters of the other parts of the
// program register themselves here, one call each.
void InstallExtensions(TFORMA& form)
{
    InstallSectionPainters();
    InstallProjectCommands(form);
    InstallSectionTools(form);
    InstallBackgroundImport(form);
}
