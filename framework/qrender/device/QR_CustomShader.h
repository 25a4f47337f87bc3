// QR_CustomShader: a vertex shader built from the caller's text (the world
// renderer's own effects) for the active device back end: Init makes the
// device shader and its vertex input from a name, the text and a vertex
// layout (QR_VertexElement list up to its end element), the object rebuilds
// them after every device reset through a renderer resource callback, and
// Activate binds them for the following draws.
//
// Create picks the class of the back end in use: the Direct3D 10 one while
// the factory's Direct3D 10 flag is set, else the Direct3D 9 one. The back
// ends register their constructors (ourD3D10Constructor, ourD3D9Constructor)
// as they register with the factory; Create answers null when the class of
// the active back end is not registered.
//
// Threads: building and releasing run under the device lock; the callback
// runs in the renderer's reset sequence on the render thread.
#pragma once

#include "QC_Types.h"

struct QR_VertexElement;

class QR_CustomShader
{
public:
	typedef QR_CustomShader* (*Constructor)();

	virtual ~QR_CustomShader() = default;
	// aText: Direct3D 9 assembly, or "HLSL(profile, entry)" on its first line
	// and the HLSL after it. anIgnored is not read. False on a failure
	// (logged); the caller deletes the object.
	[[nodiscard]] virtual bool Init(const char* aName, const char* aText, const QR_VertexElement* aLayout,
		s32 anIgnored, bool aFogFlag) = 0;
	virtual void Activate() = 0;
	// Binds no vertex shader.
	virtual void Deactivate() = 0;
	// Vertex-shader constants from aStartRegister; base: nothing.
	virtual void SetConstants(s32 aStartRegister, s32 aRegisterCount, const f32* aData);

	// A new, empty shader of the active back end's class (see above).
	static QR_CustomShader* Create();

	static inline Constructor ourD3D10Constructor = nullptr;
	static inline Constructor ourD3D9Constructor = nullptr;
};
