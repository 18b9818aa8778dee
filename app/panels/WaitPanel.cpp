#include "app/panels/WaitPanel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

WaitPanel::WaitPanel(const QString& name, const QStringList& lines, bool bold, int height, QWidget* parent,
                     const QString& labelName)
    : QFrame(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    int width = 0;
    for (const QString& line : lines) {
        auto* label = new QLabel(line, this);
        if (width == 0 && !labelName.isEmpty())
            label->setObjectName(labelName);
        label->setAlignment(Qt::AlignCenter);
        if (bold) {
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
        }
        layout->addWidget(label);
        width = std::max(width, label->sizeHint().width());
    }
    resize(std::max(320, width + 40), height);
    hide();
}

void WaitPanel::ShowCentred()
{
    if (QWidget* client = parentWidget())
        move(client->width() / 2 - width() / 2, client->height() / 2 - height() / 2);
    show();
    raise();
    repaint();
}
