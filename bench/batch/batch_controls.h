#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "bench/links/exchange_record.h"

namespace batch {

// The window as a batch script sees it: controls by name, read and worked as an
// operator would. The runner parses the lines and says what went wrong; a driver
// over the real window answers here. An action returns empty when done, else the
// line that names the fault ("not a grid: StringGrid1").
class BatchControls {
public:
    virtual ~BatchControls() = default;

    // Whether a control (or the window itself) has this name.
    virtual bool Has(const std::string& name) const = 0;
    // What "show NAME" prints after "NAME="; empty when there is no such control.
    virtual std::optional<std::string> Value(const std::string& name) const = 0;
    virtual bool Visible(const std::string& name) const = 0;
    // Rows and columns of a grid; empty when the control is no grid.
    virtual std::optional<std::pair<int, int>> GridSize(const std::string& name) const = 0;
    // A grid's row as "grid NAME" prints it: cells joined by tabs. Empty when the
    // control is no grid or has no such row.
    virtual std::optional<std::string> GridRow(const std::string& name, int row) const = 0;

    virtual std::string Set(const std::string& name, const std::string& text) = 0;
    // An item by its text, or by its index when one is given (-1 clears where a
    // control allows it); item is the line's text either way, for the error line.
    virtual std::string Choose(const std::string& name, const std::string& item,
                               std::optional<int> index) = 0;
    virtual std::string Tick(const std::string& name, bool ticked) = 0;
    virtual std::string Click(const std::string& name) = 0;
    // Row and column are within the grid's size.
    virtual void SelectRow(const std::string& name, int row) = 0;
    virtual void SetCell(const std::string& name, int row, int column, const std::string& text) = 0;

    // The protocol view's text, line breaks escaped; empty without a view.
    virtual std::optional<std::string> View() const = 0;
    // Every exchange the window's link session ends goes to the listener, until it is
    // replaced (null: to nobody).
    using ExchangeListener = std::function<void(const links::ExchangeRecord&)>;
    virtual void WatchExchanges(ExchangeListener listener) = 0;
    // Whether the monitor's Time box is ticked (a [TIME] line after each exchange).
    virtual bool TimeTicked() const = 0;
    // Runs the window's pending events once, or for the given time.
    virtual void RunPending() = 0;
    virtual void RunFor(int ms) = 0;
    // The window's error box, for an error that escaped a handler.
    virtual void ShowError(const std::string& text) = 0;
};

}  // namespace batch
