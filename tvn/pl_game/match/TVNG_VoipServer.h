// TVNG_VoipServer: the record through which a hosted match owns its voice
// chat server: the server thread (QVoip_Server) and the sixteen codecs it
// works with, codec i serving the server's client slot i.
//
// The host's play mode holds one record and points ourInstance at it while
// it lives (null when no host runs: single player, a joining client, a
// replay). Init and GetPort work on that record. Shutdown ends the thread
// before it deletes any codec.
//
// The codecs and the server are made through the voice services installed
// with SetServices. Without them (this build has no voice chat) Init makes
// nothing and succeeds: the match runs without voice and GetPort gives 0.
//
// Main thread only; the record has no lock. The server thread uses the
// codecs from its start until it ends.
#pragma once

#include "QC_Types.h"

class QVoip_AudioCodec;
class QVoip_Server;

class TVNG_VoipServer
{
public:
	enum : s32
	{
		NUM_CODECS = 16,
	};

	// What the record makes its codecs and server with.
	class Services
	{
	public:
		virtual ~Services() {}
		// A new voice codec, not yet set up; null when it cannot be made.
		virtual QVoip_AudioCodec* CreateCodec() = 0;
		// Makes aCodec ready; false when its encoder or decoder cannot be made.
		[[nodiscard]] virtual bool SetupCodec(QVoip_AudioCodec* aCodec) = 0;
		// A new, unstarted server thread over someCodecs (not owned).
		virtual QVoip_Server* CreateServer(QVoip_AudioCodec* const* someCodecs) = 0;
	};

	// Installed at start-up (null: none); must outlive its installation.
	static void SetServices(Services* aServices) { ourServices = aServices; }

	static TVNG_VoipServer* ourInstance;

	TVNG_VoipServer();
	// Shutdown.
	~TVNG_VoipServer();
	TVNG_VoipServer(const TVNG_VoipServer&) = delete;
	TVNG_VoipServer& operator=(const TVNG_VoipServer&) = delete;

	// On the record ourInstance designates: true at once when its server
	// runs already (a second hosted game keeps it). Otherwise releases what
	// an earlier call left (Shutdown), makes and sets up the codecs (slot 0
	// first), makes the server, lets it search its port from aBasePort + 4999
	// down to aBasePort and starts its thread. False when ourInstance is
	// null or a codec fails to set up (the codecs made so far stay until
	// Shutdown); false with "Could not init VOIP server" logged when the
	// server cannot be made, finds no port, had a mix buffer fail or its
	// thread does not start: the server is gone again, no thread runs, the
	// codecs stay.
	[[nodiscard]] static bool Init(u16 aBasePort);
	// The server's listening port on the record ourInstance designates; 0
	// when it holds no server or there is no such record.
	static u16 GetPort();
	// Ends and deletes the server thread, then deletes the codecs, slot 0
	// first. Nothing when the record holds nothing.
	void Shutdown();

	const QVoip_Server* GetServer() const { return myServer; }
	// The server's thread was started by Init and not shut down since.
	bool IsStarted() const { return myStartedFlag; }
	const QVoip_AudioCodec* GetCodec(s32 aSlot) const { return aSlot >= 0 && aSlot < NUM_CODECS ? myCodecs[aSlot] : nullptr; }

private:
	[[nodiscard]] bool PrivInit(u16 aBasePort);
	// Ends and deletes the server thread, when there is one.
	void PrivDeleteServer();

	static Services* ourServices;

	QVoip_Server* myServer;
	QVoip_AudioCodec* myCodecs[NUM_CODECS];
	bool myStartedFlag;
};
