#include "app/views/StatusTexts.h"

#include <QStatusBar>

#include <algorithm>

QStatusBar* BuildStatusBar(QWidget* parent, StatusTexts& texts)
{
    auto* bar = new QStatusBar(parent);
    bar->setObjectName(QStringLiteral("STAN"));
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(23);
    const int widths[StatusTexts::Count] = {700, 1, 1, 160, 300};
    const Qt::Alignment aligns[StatusTexts::Count] = {
        Qt::AlignCenter, Qt::AlignRight | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter,
        Qt::AlignLeft | Qt::AlignVCenter};
    for (int i = 0; i < StatusTexts::Count; ++i) {
        auto* l = new QLabel(bar);
        l->setObjectName(QStringLiteral("STAN_Panel%1").arg(i));
        l->setAlignment(aligns[i]);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        int width = widths[i];
        if (i == 3) {
            // The cursor position of a large survey map, in the font in use.
            l->setText(QStringLiteral("X: -00000,00 m   Y: -0000,00 m"));
            width = std::max(width, l->sizeHint().width());
            l->clear();
        }
        l->setFixedWidth(width);
        bar->addWidget(l);
        texts.Attach(i, l);
    }
    return bar;
}
