/*
 * Drives platform::TcpClient against a real loopback socket that the test accepts and controls as
 * the peer. Listener provides a bound, listening port, and Connected builds the listener, then
 * connects the client with a one-second limit, then accepts the peer. The tests cover address
 * checking, a refused connect, a two-way exchange, deadlines with a silent or non-reading peer, a
 * peer that closes, shutdown and moving the client.
 */
#include "platform/tcp_client.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "platform/unique_fd.h"
#include "tests/support/loopback.h"

namespace {

using platform::TcpClient;

// A listening socket on 127.0.0.1 with a free port, standing in for a sign.
class Listener {
public:
    std::uint16_t Port() const { return socket_.port; }
    int Accept() { return ::accept(socket_.fd.Get(), nullptr, nullptr); }
    void Close() { socket_.fd.Reset(); }

private:
    // Held for the Listener's lifetime and the source of Port(), so RefusedConnectionFails can
    // close the socket and still know which port it had.
    testsupport::LoopbackListener socket_ = testsupport::ListenOnLoopback(4);
};

// A client connected to a peer socket that the test drives.
struct Connected {
    Listener listener;
    std::optional<TcpClient> client = TcpClient::Connect("127.0.0.1", listener.Port(), 1000);
    // Members initialize in declaration order, so the accept runs only after the connect; when the
    // connect failed, the peer holds -1 and no accept is attempted.
    platform::UniqueFd peer{client ? listener.Accept() : -1};

    void PeerSends(const std::vector<std::uint8_t>& bytes)
    {
        ASSERT_EQ(::send(peer.Get(), bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    }
};

TEST(TcpClient, AddressesAreDottedIpv4Only)
{
    const std::pair<const char*, bool> table[] = {
        {"127.0.0.1", true},  {"192.168.1.250", true}, {"0.0.0.0", true},     {"255.255.255.255", true},
        {"", false},          {"127.0.0", false},      {"256.1.1.1", false},  {"1.2.3.4.5", false},
        {"localhost", false}, {"::1", false},          {" 127.0.0.1", false}, {"127.0.0.1 ", false},
    };
    // Only four decimal parts from 0 to 255 pass: too few or too many parts, a part over 255, a
    // host name, an IPv6 form or a surrounding space are all refused.
    for (auto [address, valid] : table) EXPECT_EQ(platform::IsDottedIpv4(address), valid) << address;
    // A malformed address fails before any socket is made; nothing is contacted.
    EXPECT_FALSE(TcpClient::Connect("192.168.1", 2015, 10));
    EXPECT_FALSE(TcpClient::Connect("sign.local", 2015, 10));
}

TEST(TcpClient, RefusedConnectionFails)
{
    Listener listener;
    const std::uint16_t port = listener.Port();
    // Closing the listener before the connect leaves nothing listening on that port, so the
    // connect must fail.
    listener.Close();
    EXPECT_FALSE(TcpClient::Connect("127.0.0.1", port, 1000));
}

TEST(TcpClient, ExchangesBytesBothWays)
{
    Connected link;
    ASSERT_TRUE(link.client);
    ASSERT_GE(link.peer.Get(), 0);
    EXPECT_TRUE(link.client->IsOpen());

    const std::vector<std::uint8_t> frame = {0x7E, 0x01, 0xFE, 0xFE, 0x00, 0x7E, 0x00};
    EXPECT_EQ(link.client->Write(frame, 1000), frame.size());
    std::vector<std::uint8_t> got(frame.size());
    ASSERT_EQ(::recv(link.peer.Get(), got.data(), got.size(), MSG_WAITALL), static_cast<ssize_t>(got.size()));
    EXPECT_EQ(got, frame);

    link.PeerSends({0x7E, 0x01, 0x02, 0x03});
    EXPECT_TRUE(link.client->WaitReadable(1000));
    EXPECT_EQ(link.client->ReadByte(1000), std::optional<std::uint8_t>(0x7E));
    std::vector<std::uint8_t> rest(16);
    // Read fills up to the buffer's sixteen bytes with what has arrived and returns the count,
    // here the three bytes left after ReadByte took the first.
    std::size_t n = link.client->Read(rest, 1000);
    rest.resize(n);
    EXPECT_EQ(rest, (std::vector<std::uint8_t>{0x01, 0x02, 0x03}));
}

TEST(TcpClient, SilentPeerMakesEveryWaitEndAtItsDeadline)
{
    Connected link;
    ASSERT_TRUE(link.client);
    EXPECT_FALSE(link.client->WaitReadable(30));
    EXPECT_FALSE(link.client->ReadByte(30));
    std::vector<std::uint8_t> buffer(8);
    EXPECT_EQ(link.client->Read(buffer, 30), 0u);
    EXPECT_TRUE(link.client->IsOpen());
}

TEST(TcpClient, PeerThatClosesEndsReadingAndWritingWithoutASignal)
{
    Connected link;
    ASSERT_TRUE(link.client);
    link.PeerSends({0x42});
    link.peer.Reset();
    EXPECT_EQ(link.client->ReadByte(1000), std::optional<std::uint8_t>(0x42));
    EXPECT_TRUE(link.client->WaitReadable(1000));  // the close itself is readable
    EXPECT_FALSE(link.client->ReadByte(1000));

    // Writing to a closed peer soon fails; SIGPIPE would end this test program.
    const std::vector<std::uint8_t> chunk(4096, 0x55);
    std::size_t written = chunk.size();
    // Early writes can still land in kernel buffers after the peer closes, so the loop keeps
    // writing 4096-byte chunks, up to 50, until one comes back short.
    for (int i = 0; i < 50 && written == chunk.size(); ++i) written = link.client->Write(chunk, 200);
    EXPECT_LT(written, chunk.size());
}

TEST(TcpClient, ShutdownMakesEveryLaterOperationFail)
{
    Connected link;
    ASSERT_TRUE(link.client);
    link.PeerSends({0x01, 0x02});  // pending data must not be delivered after the cut
    link.client->Shutdown();
    EXPECT_FALSE(link.client->IsOpen());
    EXPECT_FALSE(link.client->WaitReadable(1000));
    EXPECT_FALSE(link.client->ReadByte(1000));
    std::vector<std::uint8_t> buffer(4);
    EXPECT_EQ(link.client->Read(buffer, 1000), 0u);
    EXPECT_EQ(link.client->Write(buffer, 1000), 0u);
    link.client->Shutdown();  // twice is harmless
}

TEST(TcpClient, WriteStopsAtItsDeadlineWhenThePeerDoesNotRead)
{
    Connected link;
    ASSERT_TRUE(link.client);
    // Far more than the socket buffers hold: the peer never reads, so the write must give up.
    const std::vector<std::uint8_t> big(64 * 1024 * 1024, 0xAA);
    // The 100 ms deadline bounds the whole call: some bytes go into the socket buffers, then the
    // write gives up and reports only what it sent.
    std::size_t written = link.client->Write(big, 100);
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, big.size());
}

TEST(TcpClient, MovedClientKeepsTheConnection)
{
    Connected link;
    ASSERT_TRUE(link.client);
    TcpClient moved = std::move(*link.client);
    // The moved-from client reports closed, so it no longer owns the socket.
    EXPECT_FALSE(link.client->IsOpen());
    link.PeerSends({0x09});
    EXPECT_EQ(moved.ReadByte(1000), std::optional<std::uint8_t>(0x09));
}

}  // namespace
