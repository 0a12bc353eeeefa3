/*
 * Tests COM numbering and the sources that feed it. ScanSerialPorts numbers present devices and
 * stored mappings. ListSerialDevices reads sysfs-like and /dev-like folders for real serial
 * devices. RunPortScan joins the two with the [SERIALPORTS] section of a settings profile, writing
 * back only new mappings. Tables cover the numbering rules; temporary folders and files cover the
 * listing and the settings round trip.
 */
#include "bench/links/port_scan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/links/collecting_monitor.h"
#include "platform/profile.h"
#include "tests/support/frame_bytes.h"
#include "tests/support/temp_dir.h"

using testsupport::kSeparator;

namespace {

namespace fs = std::filesystem;
using links::MappedPort;
using links::PresentDevice;

// Keeps just the number and the device of a scanned port, so whole lists compare with ==.
struct Listed {
    int number;
    std::string device;
    bool operator==(const Listed&) const = default;
};

std::vector<Listed> ListedPorts(const links::PortScan& scan)
{
    std::vector<Listed> listed;
    for (const auto& port : scan.ports) {
        // Every listed name must be COM followed by its number.
        EXPECT_EQ(port.name, "COM" + std::to_string(port.number));
        listed.push_back({port.number, port.device});
    }
    return listed;
}

// A present device whose stable name is its own path.
PresentDevice Node(const std::string& device) { return {device, device}; }

// Traced cases: ttyS2 becomes COM3. In the adapter case ttyS0 takes 1, and the mapping of
// /dev/gone still holds 2 although it is not listed, so ttyUSB0 gets 3 and ttyACM0 gets 4, both
// written as new mappings. A mapped path with a resolved target is listed under its mapped number.
TEST(ScanSerialPorts, NumbersDevicesByMappingDefaultOrLowestFreeNumber)
{
    struct Case {
        const char* what;
        std::vector<PresentDevice> present;
        std::vector<MappedPort> mapped;
        std::vector<Listed> listed;
        std::vector<std::pair<int, std::string>> newMappings;
    } cases[] = {
        {"nothing present, nothing mapped", {}, {}, {}, {}},
        {"ttyS<k> is COM<k+1> without a mapping",
         {Node("/dev/ttyS0"), Node("/dev/ttyS2")},
         {},
         {{1, "/dev/ttyS0"}, {3, "/dev/ttyS2"}},
         {}},
        {"an adapter gets the lowest number no ttyS and no mapping holds",
         {Node("/dev/ttyS0"), Node("/dev/ttyUSB0"), Node("/dev/ttyACM0")},
         {{2, "/dev/gone", std::nullopt}},
         {{1, "/dev/ttyS0"}, {3, "/dev/ttyUSB0"}, {4, "/dev/ttyACM0"}},
         {{3, "/dev/ttyUSB0"}, {4, "/dev/ttyACM0"}}},
        {"a mapped adapter keeps its number and gets no new mapping",
         {Node("/dev/ttyUSB0")},
         {{7, "/dev/serial/by-id/usb-x", "/dev/ttyUSB0"}},
         {{7, "/dev/serial/by-id/usb-x"}},
         {}},
        {"mapped paths that exist are listed though the system does not show them (a pty)",
         {},
         {{1, "/tmp/sign-a", "/dev/pts/3"}, {4, "/tmp/sign-b", "/dev/pts/4"}},
         {{1, "/tmp/sign-a"}, {4, "/tmp/sign-b"}},
         {}},
        {"a ttyS whose default number is mapped elsewhere is given a free number",
         {Node("/dev/ttyS0")},
         {{1, "/tmp/sign-a", "/dev/pts/3"}},
         {{1, "/tmp/sign-a"}, {2, "/dev/ttyS0"}},
         {{2, "/dev/ttyS0"}}},
        {"the mapping is written under the adapter's stable name",
         {{"/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_A1-port0"}},
         {},
         {{1, "/dev/serial/by-id/usb-FTDI_A1-port0"}},
         {{1, "/dev/serial/by-id/usb-FTDI_A1-port0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto scan = links::ScanSerialPorts(c.present, c.mapped);
        EXPECT_EQ(ListedPorts(scan), c.listed);
        EXPECT_EQ(scan.newMappings, c.newMappings);
    }
}

// Mappings hold 1 to 254, so ttyUSB0 gets 255 and ttyUSB1 gets nothing. The listing is cut to
// kMaxScannedPorts with the lowest numbers kept.
TEST(ScanSerialPorts, ListsAtMost49PortsAndHandsOutNoNumberAbove255)
{
    std::vector<MappedPort> mapped;
    for (int n = 1; n <= 254; ++n) mapped.push_back({n, "/x" + std::to_string(n), "/x" + std::to_string(n)});
    const auto scan = links::ScanSerialPorts({Node("/dev/ttyUSB0"), Node("/dev/ttyUSB1")}, mapped);
    ASSERT_EQ(scan.ports.size(), links::kMaxScannedPorts);
    EXPECT_EQ(scan.ports.front().number, 1);
    EXPECT_EQ(scan.ports.back().number, 49);
    const std::vector<std::pair<int, std::string>> only255{{255, "/dev/ttyUSB0"}};
    EXPECT_EQ(scan.newMappings, only255);
}

TEST(LogPortScan, WritesFoundAndPortNumberLinesThenTheSeparator)
{
    links::CollectingMonitor monitor;
    // Each name and number is followed by a blank, and an empty list still writes both lines and
    // the separator.
    links::LogPortScan(monitor, {{"COM1", 1, "/dev/ttyS0"}, {"COM3", 3, "/dev/ttyS2"}});
    links::LogPortScan(monitor, {});
    const std::vector<std::string> expected = {
        "[FOUND]: COM1 COM3 ", "[PORT#]: 1 3 ", kSeparator, "[FOUND]: ", "[PORT#]: ", kSeparator,
    };
    EXPECT_EQ(monitor.Lines(), expected);
}

// A sysfs-like folder and a /dev-like folder in a temporary folder.
class PortSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        source.sysClassTty = dir.File("sys");
        source.devFolder = dir.File("dev");
        // serial/by-id is where stable adapter names are found.
        fs::create_directories(source.devFolder + "/serial/by-id");
    }
    // A tty entry; driver and type as the kernel shows them for ttyS ports.
    void Tty(const std::string& name, bool device, bool driver = false, const char* type = nullptr,
             bool node = true)
    {
        const std::string entry = source.sysClassTty + "/" + name;
        fs::create_directories(entry);
        if (device) fs::create_directories(entry + (driver ? "/device/driver" : "/device"));
        if (type) testsupport::WriteTextFile(entry + "/type", type);
        if (node) testsupport::WriteTextFile(Dev(name), "");
    }
    std::string Dev(const std::string& name) const
    {
        // canonical resolves links in the temporary path, so expected paths match the paths the
        // listing returns.
        return fs::canonical(source.devFolder).string() + "/" + name;
    }

    testsupport::TempDir dir;
    links::PortSource source;
};

TEST_F(PortSourceTest, ListsRealSerialDevicesOnly)
{
    // Only ttyS0 (driver bound, type 4), ttyACM0, ttyUSB2 and ttyUSB10 are expected. ttyS1 (type
    // 0), ttyS2 (no driver), ttyUSB3 (no node), tty5 and console are left out.
    Tty("ttyS0", true, true, "4\n");  // a real 16550A
    Tty("ttyS1", true, true, "0\n");  // a placeholder of the 8250 driver
    Tty("ttyS2", true, false);        // no driver bound
    Tty("ttyUSB10", true);
    Tty("ttyUSB2", true);
    Tty("ttyACM0", true);
    Tty("ttyUSB3", true, false, nullptr, false);  // no node in /dev
    Tty("tty5", true, true);
    Tty("console", false);
    fs::create_symlink("../../ttyUSB2", source.devFolder + "/serial/by-id/usb-FTDI_A1-if00-port0");

    std::vector<std::string> devices;
    std::vector<std::string> names;
    for (const auto& device : links::ListSerialDevices(source)) {
        devices.push_back(device.device);
        names.push_back(device.stableName);
    }
    // Within one prefix, the order is numeric: ttyUSB2 comes before ttyUSB10.
    const std::vector<std::string> expected = {Dev("ttyACM0"), Dev("ttyS0"), Dev("ttyUSB2"), Dev("ttyUSB10")};
    EXPECT_EQ(devices, expected);
    const std::string byId =
        fs::canonical(source.devFolder).string() + "/serial/by-id/usb-FTDI_A1-if00-port0";
    // ttyUSB2's stable name is its by-id link, reached through the relative symlink made above.
    EXPECT_EQ(names[2], byId);
    // A device without a by-id link keeps its own path as its stable name.
    EXPECT_EQ(names[0], Dev("ttyACM0"));
}

TEST_F(PortSourceTest, NewMappingsAreWrittenAndStayStableAcrossScans)
{
    Tty("ttyUSB0", true);
    Tty("ttyUSB1", true);
    const std::string pty = dir.File("sign-link");
    testsupport::WriteTextFile(dir.File("sign-device"), "");
    fs::create_symlink(dir.File("sign-device"), pty);
    // COM1 is a symlink to an existing file and is listed. COM2 is blank, so its number is free
    // and ttyUSB0 takes it. COM3 names a missing file: it is not listed but still holds 3, so
    // ttyUSB1 gets 4.
    testsupport::WriteTextFile(dir.File("setup.cfg"), "[PORT]\nCOM=0\n[SERIALPORTS]\nCOM1=" + pty +
                                                          "\nCOM2=  \nCOM3=" + dir.File("unplugged") + "\n");
    platform::Profile settings(dir.File("setup.cfg"));

    const auto first = links::RunPortScan(source, settings);
    EXPECT_EQ(first.error, "");
    const std::vector<Listed> expected = {{1, pty}, {2, Dev("ttyUSB0")}, {4, Dev("ttyUSB1")}};
    EXPECT_EQ(ListedPorts(first.scan), expected);
    EXPECT_EQ(settings.ReadText("SERIALPORTS", "COM2", ""), Dev("ttyUSB0"));
    EXPECT_EQ(settings.ReadText("SERIALPORTS", "COM4", ""), Dev("ttyUSB1"));
    // Only [SERIALPORTS] is written; [PORT] COM keeps its 0.
    EXPECT_EQ(settings.ReadInt("PORT", "COM", -1), 0);

    // The first adapter goes away; the second keeps COM4 and nothing new is written.
    fs::remove(Dev("ttyUSB0"));
    fs::remove_all(source.sysClassTty + "/ttyUSB0");
    const std::string before = testsupport::ReadTextFile(dir.File("setup.cfg"));
    // ttyUSB1 keeps 4 through its stored mapping, and the file is left unchanged byte for byte.
    const auto second = links::RunPortScan(source, settings);
    const std::vector<Listed> after = {{1, pty}, {4, Dev("ttyUSB1")}};
    EXPECT_EQ(ListedPorts(second.scan), after);
    EXPECT_TRUE(second.scan.newMappings.empty());
    EXPECT_EQ(testsupport::ReadTextFile(dir.File("setup.cfg")), before);
}

TEST_F(PortSourceTest, MissingFoldersAndSettingsGiveAnEmptyScan)
{
    source.sysClassTty = dir.File("no-sys");
    platform::Profile settings(dir.File("absent.cfg"));
    const auto run = links::RunPortScan(source, settings);
    EXPECT_TRUE(run.scan.ports.empty());
    EXPECT_EQ(run.error, "");
    // With nothing to write, no settings file is created.
    EXPECT_FALSE(settings.Exists());
}

}  // namespace
