// TVNG_SpeexVoipServices: the voice services of a build with voice chat:
// Speex codecs (QVoip_AudioCodecSpeex) and the real server thread
// (QVoip_Server). Start-up installs one with TVNG_VoipServer::SetServices
// and keeps it for the whole run.
#pragma once

#include "TVNG_VoipServer.h"

class TVNG_SpeexVoipServices : public TVNG_VoipServer::Services
{
public:
	QVoip_AudioCodec* CreateCodec() override;
	[[nodiscard]] bool SetupCodec(QVoip_AudioCodec* aCodec) override;
	QVoip_Server* CreateServer(QVoip_AudioCodec* const* someCodecs) override;
};
