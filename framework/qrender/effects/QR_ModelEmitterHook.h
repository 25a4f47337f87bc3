// QR_ModelEmitterHook: gives the model instances (framework/qrender/models,
// a layer below the emitters) the emitter factory, so that an instance makes
// the emitters of its template's references. Installed at start-up, before
// the first instance is made; instances made without it have no emitters.
#pragma once

class QR_ModelEmitterHook
{
public:
	static void Install();
	// Takes the factory away again (instances made later have no emitters).
	static void Remove();
};
