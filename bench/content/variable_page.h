#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "bench/kit/bench_page.h"
#include "bench/kit/named_controls.h"

class QComboBox;
class QLineEdit;

namespace kit {
class BenchHost;
}

// The "Variable" page: string variables written with VRAM or VROM, memory read back
// with MRED, the address presets and the MWRD fill of eight FF bytes.
class VariablePage : public QWidget, public kit::BenchPage {
    Q_OBJECT
public:
    explicit VariablePage(kit::BenchHost& host, QWidget* parent = nullptr);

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
    kit::RadioGroup RGVariableType;
    QComboBox* CBVarID = nullptr;
    QLineEdit* EditVarString = nullptr;
    QLineEdit* EditHexString = nullptr;
    QComboBox* CBFontTableNum = nullptr;
    QComboBox* ComboBox_Color1 = nullptr;
    kit::RadioGroup RGMredMode;
    QLineEdit* Edit10 = nullptr;
    QLineEdit* Edit11 = nullptr;
    QLineEdit* Edit9 = nullptr;
    kit::RadioGroup RGForecourt;
    kit::RadioGroup RGOilWindows;
};
