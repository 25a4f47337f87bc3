// A recording double of the voice services behind TVNG_VoipServer: codecs and
// a server thread that write what happens to them ("codec 3 setup", "server
// stopped", "codec 0 deleted", ...) into one shared journal, and that fail
// where a test asks them to (a codec's setup, the port search, a mix
// buffer). The server's thread waits for its stop request and then records
// that it ended, so the journal shows whether it ended before any codec went.
#pragma once

#include "QVoip_AudioCodec.h"
#include "QVoip_Server.h"
#include "TVNG_VoipServer.h"

#include <mutex>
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
		bool Init(u16 aBasePort) override
		{
			myServices.Record("server init " + std::to_string(aBasePort));
			if (!myServices.myFreePortFlag)
				return false;
			myListenPort = u16(aBasePort + 4999);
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
	// setup; no free port; a failed mix buffer.
	s32 myFailingCodec = -1;
	bool myFreePortFlag = true;
	bool myMixBufferFailureFlag = false;
	s32 myNumCodecsMade = 0;
	Server* myLastServer = nullptr;

private:
	mutable std::mutex myMutex;
	std::vector<std::string> myJournal;
};
