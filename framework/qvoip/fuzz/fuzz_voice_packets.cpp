// Any bytes as the stream one end of a voice connection receives, read by the
// real handlers over loopback TCP: the first byte chooses the end, the rest
// is sent on a plain socket.
//
//   bit 0 clear: a voice server with sixteen Speex codecs receives the bytes
//     from a new connection (its authentication, admitted and audio
//     handlers). Bit 1: the connection first authenticates with an admission
//     id issued for it. Bit 2: another connection is admitted before it and
//     listens, so that relays, peer lists and mixes have a receiver.
//   bit 0 set: a voice client (Speex codec, headless audio device) that has
//     connected and asked for admission receives the bytes (its wait for the
//     welcome and its connected handler, audio decoded and played). Bit 1:
//     the welcome (slot 0) comes first.
//
// Every connection is closed at the end of an input and the server ticked
// until its places are free again, so that each input starts alike.
#include "QVoip_AudioCodecSpeex.h"
#include "QVoip_Client.h"
#include "QVoip_FakeAudioDevice.h"
#include "QVoip_Server.h"
#include "QVoip_Shared.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
	// Ticks given to what a step waits for (an accept, an answer) before it
	// counts as never happening.
	constexpr int ourMaxTicks = 200;
	constexpr size_t ourMaxInput = 1 << 16;

	// Closing with a reset leaves no connection waiting out its time, so
	// that a long run does not use up the loopback's ports.
	void FuzzResetOnClose(int aHandle)
	{
		const linger reset = {1, 0};
		setsockopt(aHandle, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
	}

	int FuzzSocket()
	{
		const int handle = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
		if (handle < 0)
			std::abort();
		const int one = 1;
		setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
		FuzzResetOnClose(handle);
		return handle;
	}

	sockaddr_in FuzzLoopback(u16 aPort)
	{
		sockaddr_in address{};
		address.sin_family = AF_INET;
		address.sin_port = htons(aPort);
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		return address;
	}

	// A non-blocking connection to the loopback port; the connect completes
	// while the peer is ticked.
	int FuzzConnect(u16 aPort)
	{
		const int handle = FuzzSocket();
		const sockaddr_in address = FuzzLoopback(aPort);
		connect(handle, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
		return handle;
	}

	// Reads and drops what has arrived, so that the peer's sends never block.
	void FuzzDrain(int aHandle)
	{
		u8 buffer[4096];
		while (recv(aHandle, buffer, sizeof(buffer), MSG_DONTWAIT) > 0)
		{
		}
	}

	// Sends what the socket takes now; returns the count sent, or all of
	// aCount once the peer has closed the connection (nothing more can go).
	size_t FuzzSendSome(int aHandle, const u8* someBytes, size_t aCount)
	{
		const ssize_t sent = send(aHandle, someBytes, aCount, MSG_DONTWAIT | MSG_NOSIGNAL);
		if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
			return aCount;
		return sent > 0 ? size_t(sent) : 0;
	}

	struct FuzzServer
	{
		QVoip_AudioCodecSpeex myCodecs[QVoip_Server::NUM_CLIENTS];
		QVoip_Server* myServer = nullptr;

		FuzzServer()
		{
			QVoip_AudioCodec* codecs[QVoip_Server::NUM_CLIENTS];
			for (s32 i = 0; i < QVoip_Server::NUM_CLIENTS; ++i)
			{
				if (!myCodecs[i].Setup())
					std::abort();
				codecs[i] = &myCodecs[i];
			}
			myServer = new QVoip_Server(codecs);
			if (!myServer->StartServer(0))
				std::abort();
		}

		void Tick()
		{
			if (!myServer->UpdateServer())
				std::abort();
		}

		s32 CountTaken()
		{
			s32 count = 0;
			for (s32 slot = 0; slot < QVoip_Server::NUM_CLIENTS; ++slot)
				count += myServer->GetClientState(slot) != QVoip_Server::STATE_FREE;
			return count;
		}

		// A connection the server has accepted (its place taken).
		int Open()
		{
			const s32 taken = CountTaken();
			const int handle = FuzzConnect(myServer->GetListenPort());
			for (int tick = 0; tick < ourMaxTicks && CountTaken() == taken; ++tick)
				Tick();
			return handle;
		}

		// Sends an authentication request with a fresh admission id for the
		// loopback address and ticks until the server has answered it.
		s32 Authenticate(int aHandle)
		{
			const s32 id = myServer->GenerateAdmissionId("127.0.0.1");
			QVoip_PacketWriter writer;
			if (!writer.WriteTwoInt32(QVoip_PacketTypes::C2S_AUTH_REQUEST, QVoip_PacketTypes::PROTOCOL_VERSION, id) ||
				FuzzSendSome(aHandle, writer.GetData(), size_t(writer.GetLength())) != size_t(writer.GetLength()))
				std::abort();
			u8 byte;
			for (int tick = 0; tick < ourMaxTicks && recv(aHandle, &byte, 1, MSG_DONTWAIT | MSG_PEEK) <= 0; ++tick)
				Tick();
			return id;
		}
	};

	void FuzzServerInput(u8 aMode, const u8* someBytes, size_t aCount)
	{
		static FuzzServer ourServer;
		s32 ids[2] = {0, 0};
		int listener = -1;
		if (aMode & 4)
		{
			listener = ourServer.Open();
			ids[0] = ourServer.Authenticate(listener);
		}
		const int sender = ourServer.Open();
		if (aMode & 2)
			ids[1] = ourServer.Authenticate(sender);
		size_t sent = 0;
		for (int tick = 0; tick < ourMaxTicks && sent < aCount; ++tick)
		{
			sent += FuzzSendSome(sender, someBytes + sent, aCount - sent);
			ourServer.Tick();
			FuzzDrain(sender);
			if (listener >= 0)
				FuzzDrain(listener);
		}
		for (int tick = 0; tick < 3; ++tick)
		{
			ourServer.Tick();
			FuzzDrain(sender);
			if (listener >= 0)
				FuzzDrain(listener);
		}
		close(sender);
		if (listener >= 0)
			close(listener);
		for (int tick = 0; tick < ourMaxTicks && ourServer.CountTaken() > 0; ++tick)
			ourServer.Tick();
		// A place still taken would leave every later input a place short.
		if (ourServer.CountTaken() > 0)
			std::abort();
		for (s32 id : ids)
		{
			if (id)
				ourServer.myServer->ReleaseAdmissionId(id);
		}
	}

	// The listening socket that stands for the server of the clients.
	int FuzzClientListener(u16& aPortOut)
	{
		static u16 ourPort = 0;
		static const int ourHandle = [] {
			const int handle = FuzzSocket();
			sockaddr_in address = FuzzLoopback(0);
			socklen_t length = sizeof(address);
			if (bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || listen(handle, 4) != 0 ||
				getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length) != 0)
				std::abort();
			ourPort = ntohs(address.sin_port);
			return handle;
		}();
		aPortOut = ourPort;
		return ourHandle;
	}

	void FuzzClientInput(u8 aMode, const u8* someBytes, size_t aCount)
	{
		static QVoip_AudioCodecSpeex* ourCodec = [] {
			QVoip_AudioCodecSpeex* made = new QVoip_AudioCodecSpeex();
			if (!made->Setup())
				std::abort();
			return made;
		}();
		u16 port = 0;
		const int listening = FuzzClientListener(port);
		QVoip_FakeAudioDevice device;
		device.mySineAmplitude = 8000.0;
		QVoip_Client client("127.0.0.1", port, 0x1234, ourCodec, &device, 1.0f, 1.0f);
		if (!client.Connect())
			std::abort();
		int server = -1;
		bool openFlag = true;
		for (int tick = 0; tick < ourMaxTicks && openFlag && (server < 0 || client.GetState() != QVoip_Client::STATE_WAITING_FOR_WELCOME); ++tick)
		{
			openFlag = client.Tick();
			if (server < 0 && (server = accept4(listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0)
				FuzzResetOnClose(server);
		}
		if (server < 0 || !openFlag)
			std::abort();
		if (aMode & 2)
		{
			QVoip_PacketWriter welcome;
			if (!welcome.WriteInt32(QVoip_PacketTypes::S2C_WELCOME, 0) ||
				FuzzSendSome(server, welcome.GetData(), size_t(welcome.GetLength())) != size_t(welcome.GetLength()))
				std::abort();
		}
		size_t sent = 0;
		for (int tick = 0; tick < ourMaxTicks && openFlag && sent < aCount; ++tick)
		{
			sent += FuzzSendSome(server, someBytes + sent, aCount - sent);
			openFlag = client.Tick();
			FuzzDrain(server);
		}
		for (int tick = 0; tick < 3 && openFlag; ++tick)
		{
			openFlag = client.Tick();
			FuzzDrain(server);
		}
		close(server);
		client.CloseAndClear(QVoip_Client::STATE_CLOSED);
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	if (aSize < 1 || aSize > ourMaxInput)
		return 0;
	if (aData[0] & 1)
		FuzzClientInput(aData[0], aData + 1, aSize - 1);
	else
		FuzzServerInput(aData[0], aData + 1, aSize - 1);
	return 0;
}
