/*
 * Runs the content commands against a real signsim through TestBenchHost, once per link. SimLink
 * starts the process and points the host at its pty or its TCP port. Send turns typed frame text
 * into bytes and returns the count that the decoders take with the reply bytes. The tests store,
 * list, find free ids for, delete and read back programs and flash variables.
 */
#include <gtest/gtest.h>

#include "bench/content/directory_frames.h"
#include "bench/content/inst_frame.h"
#include "bench/content/variable_frames.h"
#include "protocol/typed_frame.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bench_host.h"

// The content commands through a running signsim, once over its pty and once over
// loopback TCP, as the bench's two links reach it.
namespace {

struct SimLink {
    // `dir` is declared before `sim` and `host`, so it is built first. Options(pty) and host both
    // depend on dir's path being ready.
    SimLink(bool pty) : sim(Options(pty)), host(dir.Path())
    {
        if (pty) {
            host.UseSerial(sim.PtyPath(), 300);
        } else {
            host.UseTcp(sim.TcpHost(), sim.TcpPort());
        }
    }
    testsupport::SimProcess::Options Options(bool pty)
    {
        testsupport::SimProcess::Options o;
        // A pty run turns TCP off and places the pty link inside the temporary directory.
        o.tcp = !pty;
        if (pty) o.ptyLink = dir.File("sign.pty");
        return o;
    }
    int Send(const std::string& frameText)
    {
        return host.SendFrame(protocol::ReadTypedFrame(frameText).bytes);
    }
    testsupport::TempDir dir;
    testsupport::SimProcess sim;
    testsupport::TestBenchHost host;
};

class SignsimContent : public ::testing::TestWithParam<bool> {};

}  // namespace

TEST_P(SignsimContent, StoresListsAndDeletesPrograms)
{
    SimLink sign(GetParam());
    content::InstOptions o;
    o.alias = "\xC4\xE3\xBA\xC3";  // two GBK characters
    o.text = {'H', 'i'};
    o.startFileId = 126;  // 00 7E on the wire as 00 7D 02
    ASSERT_GT(sign.Send(content::BuildInstFrame(o).Text()), 0);
    // Index 10 is the first data byte of a reply, after start, id, length and the four command
    // bytes. 00 is the status the sign returns for a stored program.
    EXPECT_EQ(sign.host.Reply().bytes[10], 0x00);

    int count = sign.Send(content::BuildAliasFrame(0xFEFE, content::ListingRequest(true, 0, 0)).Text());
    content::AliasReply record = content::DecodeAliasReply(sign.host.Reply().bytes, count);
    ASSERT_EQ(record.state, content::ReplyState::Ok);
    EXPECT_EQ(record.fileId, 126);
    EXPECT_EQ(record.name, o.alias);

    // The free id found is 127, just past the 126 now taken.
    count = sign.Send(content::BuildGetxFrame(0xFEFE, 3, 125).Text());
    const content::GetxReply free = content::DecodeGetxReply(sign.host.Reply().bytes, count);
    ASSERT_EQ(free.state, content::ReplyState::Ok);
    EXPECT_EQ(free.fileId, 127);

    count = sign.Send(content::BuildDelpFrame(0xFEFE, 126).Text());
    EXPECT_EQ(content::DecodeAliasReply(sign.host.Reply().bytes, count).fileId, 126);
    // Once the only program is deleted, listing the first program gives BadStatus rather than a
    // record.
    count = sign.Send(content::BuildAliasFrame(0xFEFE, content::ListingRequest(true, 0, 0)).Text());
    EXPECT_EQ(content::DecodeAliasReply(sign.host.Reply().bytes, count).state,
              content::ReplyState::BadStatus);
}

TEST_P(SignsimContent, WritesAFlashVariableAndReadsItBack)
{
    SimLink sign(GetParam());
    content::VariableOptions v;
    v.flash = true;
    v.number = 2;
    v.bytes = {'H', 'e', 'l', 'l', 'o'};
    ASSERT_GT(sign.Send(content::BuildVariableFrame(v).Text()), 0);
    content::MredOptions read;
    read.address = content::FlashVariableAddress(2);
    read.count = 20;
    const int count = sign.Send(content::BuildMredFrame(read).Text());
    EXPECT_EQ(content::DecodeMredReply(sign.host.Reply().bytes, count, 20), "Hello");
}

// true runs over the pty and false over TCP, and the test names say which.
INSTANTIATE_TEST_SUITE_P(Links, SignsimContent, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Pty" : "Tcp"; });
