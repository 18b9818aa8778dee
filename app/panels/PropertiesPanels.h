#pragma once
// "Właściwości obiektów" (PanelWlascOb): line width, style and colour of the
// selected elements and of the next element drawn, and the selection's size;
// "Edytor tekstu" (PanelWlascTekst): the text, its colour, size and style.
// Code sets the controls without running their reactions; the reactions,
// set by the installer of the drawing tools, run on the user's changes only.

#include "app/panels/FloatingPanel.h"
#include "model/ShapeTools.h"
#include "model/TextTool.h"

#include <QPlainTextEdit>

#include <functional>

class ColorBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class ObjectPropertiesPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit ObjectPropertiesPanel(QWidget* parent);

    // EDYTGRAF_UD_GrL (its field EDYTGRAF_Edit_GrL): the line width 0 .. 10.
    QSpinBox* Width() const { return m_width; }
    // EDYTGRAF_CB_StylL: "Ciągła", "Przerywana".
    QComboBox* Style() const { return m_style; }
    // EDYTGRAF_CB_KolL: the line colour.
    ColorBox* LineColour() const { return m_lineColour; }
    // EDYTGRAF_Rozm: the size of the selection, read only.
    QLineEdit* SizeField() const { return m_size; }

    // The window's settings as ApplyLineAttributes takes them.
    LineAttributes Attributes() const;
    // LoadLineAttributePanel's and ResetLineAttributePanel's settings, shown
    // without running the reactions.
    void ShowAttributes(const LineAttributes& a);
    void ShowSize(const QString& text);

    // The user's actions: a choice in the colour or style box (its click,
    // then its change), a step of the width, the mouse let go over it.
    std::function<void()> OnColourClick, OnColourChange;
    std::function<void()> OnStyleClick, OnStyleChange;
    std::function<void()> OnWidthClick, OnWidthMouseUp;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QSpinBox* m_width;
    QComboBox* m_style;
    ColorBox* m_lineColour;
    QLineEdit* m_size;
};

// The text field: one line of text; line breaks are refused whether typed or
// pasted (a pasted one becomes a space).
class SingleLineMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
};

class TextEditorPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit TextEditorPanel(QWidget* parent);

    // GRAF_clbKolorLinii: the text colour.
    ColorBox* TextColour() const { return m_textColour; }
    // GRAF_updCzcionka (its field GRAF_edtCzcionka): the size 1 .. 999.
    QSpinBox* Size() const { return m_fontSize; }
    // GRAF_cmbAtrybutyCzcionki: the four font styles.
    QComboBox* FontStyle() const { return m_fontStyle; }
    // GRAF_edtTekst: the text.
    SingleLineMemo* TextField() const { return m_text; }
    QPushButton* CancelButton() const { return m_cancel; }   // GRAF_btnAnuluj "Anuluj"
    QPushButton* ChangeButton() const { return m_change; }   // GRAF_btnZmien "Zmień"
    QPushButton* EnterButton() const { return m_enter; }     // GRAF_btnWprowadz "Wprowadź"

    TextSettings Settings() const;
    QString Text() const;
    // Code's changes, without the reactions.
    void ShowText(const QString& text);
    void ShowSize(int size);
    void ShowColour(TColor colour);
    void ShowStyle(int index);
    // The three buttons enabled or disabled.
    void EnableButtons(bool cancel, bool change, bool enter);

    // The user's changes of the text, the size, the style and the colour.
    std::function<void()> OnTextChange, OnSizeClick, OnStyleChange, OnColourChange;

private:
    ColorBox* m_textColour;
    QSpinBox* m_fontSize;
    QComboBox* m_fontStyle;
    SingleLineMemo* m_text;
    QPushButton* m_cancel;
    QPushButton* m_change;
    QPushButton* m_enter;
};
