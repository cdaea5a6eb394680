#pragma once

#include <QWidget>

#include <cstdint>

class QLineEdit;
class QToolButton;

// A pair of arrow buttons that steps a 16-bit position shown in an associated edit field.
// Typed text counts only while it is a whole number within the range; otherwise the field
// keeps the position it had from the last load or step, and that is what Position() gives.
class TUpDown : public QWidget {
    Q_OBJECT

public:
    explicit TUpDown(QWidget* parent = nullptr);

    void Associate(QLineEdit* edit);
    void SetRange(std::int16_t min, std::int16_t max);
    // Lets the up and down keys step the value while the edit field has the focus.
    void SetArrowKeys(bool on) { ArrowKeys = on; }
    void SetWrap(bool on) { Wrap = on; }
    // How many characters can be typed into the edit field; 0 for no limit. Values set from
    // code are shown in full whatever their length.
    void SetMaxLength(int characters);
    // Names the field for screen readers: the edit field and both arrows.
    void SetFieldName(const QString& name);

    std::int16_t Position() const;
    void SetPosition(std::int16_t position);
    void Step(int delta);

    std::int16_t Min() const { return Minimum; }
    std::int16_t Max() const { return Maximum; }
    QToolButton* UpButton() const { return Up; }
    QToolButton* DownButton() const { return Down; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool StepByKey(int key);

    QToolButton* Up = nullptr;
    QToolButton* Down = nullptr;
    QLineEdit* Edit = nullptr;
    std::int16_t Minimum = 0;
    std::int16_t Maximum = 100;
    std::int16_t Last = 0;
    bool Wrap = true;
    bool ArrowKeys = false;
};
