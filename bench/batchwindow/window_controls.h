#pragma once

#include <optional>
#include <string>

#include "bench/batch/batch_controls.h"
#include "bench/shell/exchange_listeners.h"

class QWidget;

namespace shell {
class TForm1;
}

namespace batch {

// The bench's window as batch lines work it: controls found by object name, clicked
// even when disabled, events run through the window's one pump.
class WindowControls : public BatchControls {
public:
    explicit WindowControls(shell::TForm1& form);

    // The control a line names (the window itself by its object name), or null.
    QWidget* Control(const std::string& name) const;

    bool Has(const std::string& name) const override { return Control(name) != nullptr; }
    std::optional<std::string> Value(const std::string& name) const override;
    bool Visible(const std::string& name) const override;
    std::optional<std::pair<int, int>> GridSize(const std::string& name) const override;
    std::optional<std::string> GridRow(const std::string& name, int row) const override;
    std::string Set(const std::string& name, const std::string& text) override;
    std::string Choose(const std::string& name, const std::string& item, std::optional<int> index) override;
    std::string Tick(const std::string& name, bool ticked) override;
    std::string Click(const std::string& name) override;
    void SelectRow(const std::string& name, int row) override;
    void SetCell(const std::string& name, int row, int column, const std::string& text) override;
    std::optional<std::string> View() const override;
    void WatchExchanges(ExchangeListener listener) override { listener_ = std::move(listener); }
    bool TimeTicked() const override;
    void RunPending() override;
    void RunFor(int ms) override;
    void ShowError(const std::string& text) override;

private:
    shell::TForm1& form_;
    ExchangeListener listener_;
    shell::ExchangeListeners::Subscription exchanges_;
};

}  // namespace batch
