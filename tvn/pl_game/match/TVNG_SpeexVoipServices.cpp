/*
 * Makes the codecs and their server with non-throwing new, so a failed allocation reaches
 * TVNG_VoipServer::PrivInit as null and fails the start.
 */
#include "TVNG_SpeexVoipServices.h"

#include "QVoip_AudioCodecSpeex.h"
#include "QVoip_Server.h"

#include <new>

QVoip_AudioCodec* TVNG_SpeexVoipServices::CreateCodec()
{
	return new (std::nothrow) QVoip_AudioCodecSpeex();
}

bool TVNG_SpeexVoipServices::SetupCodec(QVoip_AudioCodec* aCodec)
{
	// Only codecs of CreateCodec come here.
	return static_cast<QVoip_AudioCodecSpeex*>(aCodec)->Setup();
}

QVoip_Server* TVNG_SpeexVoipServices::CreateServer(QVoip_AudioCodec* const* someCodecs)
{
	// The caller still owns the codecs and must delete them only after this server.
	return new (std::nothrow) QVoip_Server(someCodecs);
}
