#include "app/BackgroundImport.h"
#include "app/ProjectCommands.h"
#include "app/SectionLayers.h"
#include "app/SectionPainting.h"
#include "app/SectionTools.h"
#include "app/TFORMA.h"

ViewPainters& SectionPainters()
{
    static ViewPainters painters;
    return painters;
}

// Command handlers, tools and layer painters of the other parts of the
// program register themselves here, one call each.
void InstallExtensions(TFORMA& form)
{
    InstallSectionPainters(form);
    form.RegisterSectionTool(TToolMode::DynamicZoom, std::make_shared<DynamicZoomTool>());
    InstallProjectCommands(form);
    InstallSectionTools(form);
    InstallBackgroundImport(form);
}
