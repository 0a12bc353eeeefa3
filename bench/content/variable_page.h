#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "bench/kit/bench_page.h"

namespace Ui {
class VariablePage;
}

namespace kit {
class BenchHost;
}

// The "Variable" page: string variables written with VRAM or VROM, memory read back
// with MRED, the address presets and the MWRD fill of eight FF bytes.
class VariablePage : public QWidget, public kit::BenchPage {
    Q_OBJECT
public:
    explicit VariablePage(kit::BenchHost& host, QWidget* parent = nullptr);
    ~VariablePage() override;

    // The colour box from setup.cfg.
    void LoadScriptLists(const platform::Profile& settings) override;
    // Shows the design string's hex form.
    void FormShow() override;

public slots:
    bool EditVarStringChange();
    void BtnCreateRomClick();
    void RGVariableTypeClick();
    void CBVarIDChange();
    void RGForecourtClick();
    void BtnInsertCharIndexClick();
    void suiButtonInsertColorClick();
    void suiButton20Click();
    void SpeedButton7Click();

private:
    void LoadVarIdList();
    bool FlashListShown() const;
    // The variable string's bytes; nullopt (nothing to send) after a conversion error.
    std::optional<std::vector<std::uint8_t>> VariableBytes();

    kit::BenchHost& host_;
    std::unique_ptr<Ui::VariablePage> ui_;
};
