// A recording double of the voice services behind TVNG_VoipServer: codecs and
// a server thread that write what happens to them ("codec 3 setup", "server
// listens on 24999", "server stopped", "codec 0 deleted", ...) into one
// shared journal, and that fail where a test asks them to (a codec's setup,
// busy or no free listening ports, a mix buffer). The
// server's port search is the real one (QVoip_Server::Init); only its
// listening is played, so no socket is opened. The server's thread waits for its stop request and then records
// that it ended, so the journal shows whether it ended before any codec went.
#pragma once

#include "QVoip_AudioCodec.h"
#include "QVoip_Server.h"
#include "TVNG_VoipServer.h"

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class TVNG_RecordingVoipServices : public TVNG_VoipServer::Services
{
public:
	// Journal lines, in the order they happened (any thread).
	std::vector<std::string> Journal() const
	{
		std::lock_guard<std::mutex> lock(myMutex);
		return myJournal;
	}
	void Record(const std::string& aLine)
	{
		std::lock_guard<std::mutex> lock(myMutex);
		myJournal.push_back(aLine);
	}
	void ClearJournal()
	{
		std::lock_guard<std::mutex> lock(myMutex);
		myJournal.clear();
	}
	s32 Count(const std::string& aPrefix) const
	{
		s32 count = 0;
		for (const std::string& line : Journal())
			count += line.compare(0, aPrefix.size(), aPrefix) == 0;
		return count;
	}

	class Codec : public QVoip_AudioCodec
	{
	public:
		Codec(TVNG_RecordingVoipServices& aServices, s32 aNumber)
			: myServices(aServices)
			, myNumber(aNumber)
		{
		}
		~Codec() override { myServices.Record("codec " + std::to_string(myNumber) + " deleted"); }
		bool Encode(EncodeRecord&) override { return false; }
		bool Decode(DecodeRecord&) override { return false; }

		TVNG_RecordingVoipServices& myServices;
		s32 myNumber;
	};

	class Server : public QVoip_Server
	{
	public:
		Server(TVNG_RecordingVoipServices& aServices, QVoip_AudioCodec* const* someCodecs)
			: myServices(aServices)
		{
			for (s32 i = 0; i < NUM_CLIENTS; ++i)
				myCodecs[i] = someCodecs[i];
			myMixBufferFailureFlag = aServices.myMixBufferFailureFlag;
		}
		~Server() override { myServices.Record("server deleted"); }
		// Listening is played: a port of the services' busy list (or every
		// port, without a free port) refuses; the journal shows each try.
		bool StartServer(u16 aPort) override
		{
			++myServices.myNumListenTries;
			if (!myServices.myFreePortFlag || myServices.myBusyPorts.count(aPort))
				return false;
			myServices.Record("server listens on " + std::to_string(aPort));
			return true;
		}
		void Run() override
		{
			myServices.Record("server running");
			while (!IsStopRequested())
				std::this_thread::yield();
			myServices.Record("server stopped");
		}

		TVNG_RecordingVoipServices& myServices;
		QVoip_AudioCodec* myCodecs[NUM_CLIENTS] = {};
	};

	QVoip_AudioCodec* CreateCodec() override
	{
		const s32 number = myNumCodecsMade++;
		Record("codec " + std::to_string(number) + " made");
		return new Codec(*this, number);
	}
	bool SetupCodec(QVoip_AudioCodec* aCodec) override
	{
		const s32 number = static_cast<Codec*>(aCodec)->myNumber;
		Record("codec " + std::to_string(number) + " setup");
		return number != myFailingCodec;
	}
	QVoip_Server* CreateServer(QVoip_AudioCodec* const* someCodecs) override
	{
		Record("server made");
		myLastServer = new Server(*this, someCodecs);
		return myLastServer;
	}

	// Failures to play: the codec made as number myFailingCodec fails its
	// setup; the ports that are busy; no free port at all; a failed mix
	// buffer.
	s32 myFailingCodec = -1;
	std::set<u16> myBusyPorts;
	bool myFreePortFlag = true;
	bool myMixBufferFailureFlag = false;
	// Listening attempts of the servers made.
	s32 myNumListenTries = 0;
	s32 myNumCodecsMade = 0;
	Server* myLastServer = nullptr;

private:
	mutable std::mutex myMutex;
	std::vector<std::string> myJournal;
};
