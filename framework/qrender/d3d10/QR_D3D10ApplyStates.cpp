/*
 * Turns the three state descriptions into GL calls, with small translators from Direct3D 10
 * numbers to GL enums in between. Each Apply function sends its description without comparing it
 * to what GL already holds, so skipping repeated states is left to the caller. A GL context must
 * be current on the calling thread. Nothing is kept between calls: the tables are constant and the
 * result lives in the context.
 */
#include "QR_D3D10States.h"

#include "QR_GlApi.h"

namespace
{
	GLenum ApplyComparison(s32 aFunc)
	{
		// Entry 0 is a filler, so that the Direct3D number is the index: 4 gives GL_LEQUAL.
		// Numbers outside 1 to 8, such as a zeroed field, let everything pass.
		static const GLenum functions[] = {GL_NEVER, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL,
			GL_GEQUAL, GL_ALWAYS};
		return aFunc >= 1 && aFunc <= 8 ? functions[aFunc] : GL_ALWAYS;
	}

	GLenum ApplyStencilOp(s32 anOp)
	{
		// The pairs differ in overflow: 4 and 5 stop at the ends of the stencil range, 7 and 8
		// wrap around.
		static const GLenum operations[] = {GL_KEEP, GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT,
			GL_INCR_WRAP, GL_DECR_WRAP};
		return anOp >= 1 && anOp <= 8 ? operations[anOp] : GL_KEEP;
	}

	GLenum ApplyBlendFactor(s32 aFactor)
	{
		// Direct3D 10 leaves 12 and 13 unassigned; they end in the default with the other unknown
		// numbers. Factors 16 to 19 read the second colour output of the pixel shader.
		switch (aFactor)
		{
		case 1: return GL_ZERO;
		case 2: return GL_ONE;
		case 3: return GL_SRC_COLOR;
		case 4: return GL_ONE_MINUS_SRC_COLOR;
		case 5: return GL_SRC_ALPHA;
		case 6: return GL_ONE_MINUS_SRC_ALPHA;
		case 7: return GL_DST_ALPHA;
		case 8: return GL_ONE_MINUS_DST_ALPHA;
		case 9: return GL_DST_COLOR;
		case 10: return GL_ONE_MINUS_DST_COLOR;
		case 11: return GL_SRC_ALPHA_SATURATE;
		case 14: return GL_CONSTANT_COLOR;
		case 15: return GL_ONE_MINUS_CONSTANT_COLOR;
		case 16: return GL_SRC1_COLOR;
		case 17: return GL_ONE_MINUS_SRC1_COLOR;
		case 18: return GL_SRC1_ALPHA;
		case 19: return GL_ONE_MINUS_SRC1_ALPHA;
		default: return GL_ONE;
		}
	}

	GLenum ApplyBlendOp(s32 anOp)
	{
		static const GLenum operations[] = {GL_FUNC_ADD, GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT,
			GL_MIN, GL_MAX};
		return anOp >= 1 && anOp <= 5 ? operations[anOp] : GL_FUNC_ADD;
	}

	void ApplySwitch(GLenum aCap, bool anOnFlag)
	{
		if (anOnFlag)
			glEnable(aCap);
		else
			glDisable(aCap);
	}
}

void QR_D3D10ApplyRasterizer(const QR_D3D10RasterizerDesc& aDesc)
{
	glPolygonMode(GL_FRONT_AND_BACK, aDesc.myFillMode == QR_D3D10_FILL_WIREFRAME ? GL_LINE : GL_FILL);
	// The face chosen on the next line has no effect while culling is off, so sending GL_BACK for
	// "none" does no harm.
	ApplySwitch(GL_CULL_FACE, aDesc.myCullMode == QR_D3D10_CULL_FRONT || aDesc.myCullMode == QR_D3D10_CULL_BACK);
	glCullFace(aDesc.myCullMode == QR_D3D10_CULL_FRONT ? GL_FRONT : GL_BACK);
	glFrontFace(aDesc.myFrontCounterClockwise ? GL_CCW : GL_CW);
	const bool biasFlag = aDesc.myDepthBias != 0 || aDesc.mySlopeScaledDepthBias != 0.0f;
	ApplySwitch(GL_POLYGON_OFFSET_FILL, biasFlag);
	// Wireframe polygons are drawn in GL_LINE mode, which the fill switch does not cover, so both
	// switches follow the bias.
	ApplySwitch(GL_POLYGON_OFFSET_LINE, biasFlag);
	glPolygonOffset(aDesc.mySlopeScaledDepthBias, f32(aDesc.myDepthBias));
	// The sense is reversed: Direct3D's depth clipping switched off is GL's depth clamping
	// switched on.
	ApplySwitch(GL_DEPTH_CLAMP, !aDesc.myDepthClipEnable);
	ApplySwitch(GL_SCISSOR_TEST, aDesc.myScissorEnable != 0);
	ApplySwitch(GL_MULTISAMPLE, aDesc.myMultisampleEnable != 0);
	ApplySwitch(GL_LINE_SMOOTH, aDesc.myAntialiasedLineEnable != 0);
}

void QR_D3D10ApplyBlend(const QR_D3D10BlendDesc& aDesc)
{
	ApplySwitch(GL_SAMPLE_ALPHA_TO_COVERAGE, aDesc.myAlphaToCoverageEnable != 0);
	// Factors and equations are set for all draw buffers at once; just the enable and the write
	// mask differ by target.
	glBlendFuncSeparate(ApplyBlendFactor(aDesc.mySrcBlend), ApplyBlendFactor(aDesc.myDestBlend),
		ApplyBlendFactor(aDesc.mySrcBlendAlpha), ApplyBlendFactor(aDesc.myDestBlendAlpha));
	glBlendEquationSeparate(ApplyBlendOp(aDesc.myBlendOp), ApplyBlendOp(aDesc.myBlendOpAlpha));
	for (GLuint target = 0; target < 8; ++target)
	{
		if (aDesc.myBlendEnable[target])
			glEnablei(GL_BLEND, target);
		else
			glDisablei(GL_BLEND, target);
		const u8 mask = aDesc.myRenderTargetWriteMask[target];
		// Mask 7 writes red, green and blue and leaves alpha alone.
		glColorMaski(target, (mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
	}
}

void QR_D3D10ApplyDepthStencil(const QR_D3D10DepthStencilDesc& aDesc, u8 aStencilReference)
{
	ApplySwitch(GL_DEPTH_TEST, aDesc.myDepthEnable != 0);
	// GL clears obey the depth and stencil write masks too, so a clear after this call is affected
	// by them.
	glDepthMask(aDesc.myDepthWriteMask ? GL_TRUE : GL_FALSE);
	glDepthFunc(ApplyComparison(aDesc.myDepthFunc));
	ApplySwitch(GL_STENCIL_TEST, aDesc.myStencilEnable != 0);
	const QR_D3D10StencilFaceDesc* faces[2] = {&aDesc.myFrontFace, &aDesc.myBackFace};
	const GLenum sides[2] = {GL_FRONT, GL_BACK};
	for (int i = 0; i < 2; ++i)
	{
		// The reference and both masks are shared by the two faces; the comparison and the
		// operations are separate.
		glStencilFuncSeparate(sides[i], ApplyComparison(faces[i]->myFunc), aStencilReference, aDesc.myStencilReadMask);
		glStencilOpSeparate(sides[i], ApplyStencilOp(faces[i]->myFailOp), ApplyStencilOp(faces[i]->myDepthFailOp),
			ApplyStencilOp(faces[i]->myPassOp));
		glStencilMaskSeparate(sides[i], aDesc.myStencilWriteMask);
	}
}
