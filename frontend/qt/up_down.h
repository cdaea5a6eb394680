#pragma once

#include <QWidget>

#include <cstdint>

#include "up_down_model.h"

class QLineEdit;
class QToolButton;

namespace mirtel {

// A pair of arrow buttons that steps a 16-bit position shown in an associated edit field. The
// arithmetic and the typing rule are its model's; the widget mirrors the model and tells it
// what the user typed.
class TUpDown : public QWidget {
    Q_OBJECT

public:
    explicit TUpDown(QWidget* parent = nullptr);

    // Another model than the widget's own, such as a dialog's; bind before associating.
    void Bind(TUpDownModel& model) { Model = &model; }
    void Associate(QLineEdit* edit);
    void SetRange(std::int16_t min, std::int16_t max) { Model->SetRange(min, max); }
    // Lets the up and down keys step the value while the edit field has the focus.
    void SetArrowKeys(bool on) { ArrowKeys = on; }
    void SetWrap(bool on) { Model->SetWrap(on); }
    // How many characters can be typed into the edit field; 0 for no limit. Values set from
    // code are shown in full whatever their length.
    void SetMaxLength(int characters);
    // Names the field for screen readers: the edit field and both arrows.
    void SetFieldName(const QString& name);

    // Shows the model's text, for a model changed from elsewhere.
    void Mirror();

    std::int16_t Position() const;
    void SetPosition(std::int16_t position);
    void Step(int delta);
    // The user has left the field: it shows the value that will be saved.
    void Left();

    std::int16_t Min() const { return Model->Min(); }
    std::int16_t Max() const { return Model->Max(); }
    QToolButton* UpButton() const { return Up; }
    QToolButton* DownButton() const { return Down; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool StepByKey(int key);

    QToolButton* Up = nullptr;
    QToolButton* Down = nullptr;
    QLineEdit* Edit = nullptr;
    TUpDownModel Own;
    TUpDownModel* Model = &Own;
    bool ArrowKeys = false;
};

}  // namespace mirtel
