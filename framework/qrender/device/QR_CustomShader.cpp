/*
 * Creates shaders through registered function pointers, so this code needs no back-end class.
 */
#include "QR_CustomShader.h"

#include "QR_RenderFactory.h"

void QR_CustomShader::SetConstants(s32 /*aStartRegister*/, s32 /*aRegisterCount*/, const f32* /*aData*/) {}

QR_CustomShader* QR_CustomShader::Create()
{
	// Read on every call, so later registration still counts.
	const Constructor constructor =
		QR_RenderFactory::ourDirect3D10ActiveFlag ? ourD3D10Constructor : ourD3D9Constructor;
	return constructor ? constructor() : nullptr;
}
