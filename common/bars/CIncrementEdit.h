#pragma once
// The increment box of the point page: taking the focus it shows its hint, which names
// the unit the segment length is typed in.
#include <QLineEdit>
#include <functional>
#include <string>

class CIncrementEdit : public QLineEdit
{
public:
    explicit CIncrementEdit(QWidget* parent = nullptr);

    void SetMetric(bool metric) { m_bMetric = metric; }
    // The hint box.
    std::function<void(const std::string&)> m_showHint;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    bool m_bMetric = false;
};
