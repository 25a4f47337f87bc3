#include "TVNG_VoipServer.h"

#include "QC_Debug.h"
#include "QVoip_AudioCodec.h"
#include "QVoip_Server.h"

static_assert(s32(TVNG_VoipServer::NUM_CODECS) == s32(QVoip_Server::NUM_CLIENTS), "one codec per client slot");

TVNG_VoipServer* TVNG_VoipServer::ourInstance = nullptr;
TVNG_VoipServer::Services* TVNG_VoipServer::ourServices = nullptr;

TVNG_VoipServer::TVNG_VoipServer()
	: myServer(nullptr)
	, myCodecs{}
	, myStartedFlag(false)
{
}

TVNG_VoipServer::~TVNG_VoipServer()
{
	Shutdown();
}

bool TVNG_VoipServer::Init(u16 aBasePort)
{
	if (!ourInstance)
	{
		QC_ERROR("No voice server record to start");
		return false;
	}
	return ourInstance->PrivInit(aBasePort);
}

bool TVNG_VoipServer::PrivInit(u16 aBasePort)
{
	// A second hosted game keeps the running server.
	if (myStartedFlag)
		return true;
	// What an earlier call left (a failed one keeps its codecs) goes first.
	Shutdown();
	if (!ourServices)
	{
		QC_LOG("Voice chat is not available in this build; the match runs without it");
		return true;
	}
	for (s32 slot = 0; slot < NUM_CODECS; ++slot)
	{
		myCodecs[slot] = ourServices->CreateCodec();
		if (!myCodecs[slot] || !ourServices->SetupCodec(myCodecs[slot]))
			return false;
	}
	myServer = ourServices->CreateServer(myCodecs);
	// A server whose mix buffers failed is not started: a failed start
	// leaves no thread running.
	if (!myServer || !myServer->Init(aBasePort) || myServer->HasMixBufferFailure() || !myServer->Start())
	{
		PrivDeleteServer();
		QC_LOG("Could not init VOIP server");
		return false;
	}
	myStartedFlag = true;
	return true;
}

u16 TVNG_VoipServer::GetPort()
{
	if (!ourInstance || !ourInstance->myServer)
		return 0;
	return ourInstance->myServer->GetListenPort();
}

void TVNG_VoipServer::PrivDeleteServer()
{
	if (myServer)
	{
		myServer->StopAndDelete();
		myServer = nullptr;
	}
}

void TVNG_VoipServer::Shutdown()
{
	myStartedFlag = false;
	PrivDeleteServer();
	for (QVoip_AudioCodec*& codec : myCodecs)
	{
		delete codec;
		codec = nullptr;
	}
}
