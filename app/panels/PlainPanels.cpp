/*
 * Creates the panels that have no controls yet: floating panels from kEmptyPanels, hidden raised
 * frames from kPlainPanels, and a hidden memo and list named for later commands. Every widget is
 * parented to client, so Qt deletes them with it; the functions only hand out pointers.
 */
#include "app/panels/PlainPanels.h"

#include "app/panels/FloatingPanel.h"

#include <QListWidget>
#include <QPlainTextEdit>

namespace {

struct PanelSpec {
    const char* name;
    const char* titleBar;
    const char* title;
};

constexpr PanelSpec kEmptyPanels[] = {
    {"PanelUsunElem", "Usun_Pasek", "Podkład"},
};

constexpr const char* kPlainPanels[] = {
    "PSTP", "PARAM", "RZEDWEZ", "STUDNIA", "EdycStudni",
};

}  // namespace

// Builds one FloatingPanel per table entry, in table order; the vector holds the pointers but does
// not own the panels.
std::vector<FloatingPanel*> BuildEmptyFloatingPanels(QWidget* client)
{
    std::vector<FloatingPanel*> panels;
    for (const PanelSpec& spec : kEmptyPanels)
        panels.push_back(new FloatingPanel(QString::fromLatin1(spec.name), QString::fromLatin1(spec.titleBar),
                                           QString::fromUtf8(spec.title), client));
    return panels;
}

QFrame* BuildPlainPanels(QWidget* client)
{
    QFrame* manholes = nullptr;
    // Builds one frame per name, in list order. Only EdycStudni's pointer is kept; the others
    // remain reachable by object name among client's children.
    for (const char* name : kPlainPanels) {
        QFrame* frame = BuildFrame(QString::fromLatin1(name), true, client);
        if (qstrcmp(name, "EdycStudni") == 0)
            manholes = frame;
    }
    auto* memo = new QPlainTextEdit(client);
    memo->setObjectName(QStringLiteral("MemoDotyczySt"));
    memo->hide();
    auto* list = new QListWidget(client);
    list->setObjectName(QStringLiteral("LB_DodaneDoZest"));
    list->hide();
    // Returns nullptr if EdycStudni is not in kPlainPanels.
    return manholes;
}

QFrame* BuildFrame(const QString& name, bool raised, QWidget* client)
{
    auto* f = new QFrame(client);
    f->setObjectName(name);
    f->setFrameShape(QFrame::Panel);
    if (raised)
        f->setFrameShadow(QFrame::Raised);
    // Auto-fill lets the frame paint its own background over the client area once it is shown.
    f->setAutoFillBackground(true);
    f->hide();
    return f;
}
