/*
 * Points one static factory pointer at QR_ParticleEmittor::Create, or clears it.
 */
#include "QR_ModelEmitterHook.h"

#include "QR_MainObject.h"
#include "QR_ParticleEmittor.h"

void QR_ModelEmitterHook::Install()
{
	QR_MainObject::ourEmitterFactory = &QR_ParticleEmittor::Create;
}

void QR_ModelEmitterHook::Remove()
{
	// A different factory set since Install stays in place.
	if (QR_MainObject::ourEmitterFactory == &QR_ParticleEmittor::Create)
		QR_MainObject::ourEmitterFactory = nullptr;
}
