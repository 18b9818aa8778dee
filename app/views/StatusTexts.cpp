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
        if (i == 0) {
            // The help line takes the room the others leave, so long help
            // texts show whole in a wide window.
            l->setMinimumWidth(width);
            bar->addWidget(l, 1);
        } else {
            l->setFixedWidth(width);
            bar->addWidget(l);
        }
        texts.Attach(i, l);
    }
    return bar;
}

void StatusTexts::Set(int panel, const QString& text) const
{
    QLabel* l = at(panel);
    if (!l)
        return;
    l->setText(text);
    if (panel == 0) {
        // A help line wider than its panel keeps its beginning in view and
        // shows whole as the panel's hint.
        const bool fits = l->fontMetrics().horizontalAdvance(text) + 2 * l->frameWidth() + 8 <= l->width();
        l->setAlignment(fits ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        l->setToolTip(fits ? QString() : text);
    }
}
