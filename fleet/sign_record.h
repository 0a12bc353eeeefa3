#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fleet {

// How the server reaches a sign: a TCP address or a serial device (a bus, when
// several signs share it), and the sign's id on that link.
struct SignConfig {
    std::string name;
    std::string link;     // "tcp" or "serial"
    std::string address;  // HOST:PORT for tcp
    std::string device;   // the device path for serial
    int baud = 0;
    std::uint16_t id = 0;
    int panelWidth = 128;
    int panelHeight = 32;

    // One exchange at a time per link: signs on one serial device share it.
    std::string LinkKey() const { return link == "serial" ? "serial:" + device : "tcp:" + address; }
    std::string Where() const { return link == "serial" ? device : address; }
};

// The latest message accepted for a sign.
struct Desired {
    long long revision = 0;
    std::string alias;
    std::vector<std::uint8_t> instData;
    std::string message;  // the MESSAGE as JSON, for the preview
};

enum class SignState { Idle, Sending, Confirmed, Drifted, Offline };
const char* StateName(SignState state);
std::optional<SignState> StateFromName(const std::string& name);

// What the server last learnt from the sign.
struct Observed {
    SignState state = SignState::Idle;
    std::optional<std::uint16_t> showsFileId;  // with showsAlias: the running program
    std::string showsAlias;
    std::optional<long long> lastSeen;  // seconds since 1970, UTC
    std::string error;                  // empty: none
};

struct SignRecord {
    SignConfig config;
    std::optional<Desired> desired;
    Observed observed;
};

}  // namespace fleet
