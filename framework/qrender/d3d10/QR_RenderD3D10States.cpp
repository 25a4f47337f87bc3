// The render-state shadow of the renderer of type 2: what drawing code asks
// for accumulates in Direct3D 10 descriptions, and the next draw's commit
// sends each changed group to GL (QR_D3D10ApplyStates.cpp), binds the shader
// stages and the vertex layout, and uploads the registers in use.
#include "QR_RenderD3D10.h"

#include "QC_Debug.h"
#include "QR_GlApi.h"
#include "QR_RenderStates.h"

#include <algorithm>
#include <cstring>

namespace
{
	// GetSamplerIndex doubles these values to index mySamplers, so the array must hold its
	// samplers in this order, as pairs of a plain and an anisotropic one.
	enum : s32
	{
		SAMPLER_WRAP_ALL = 0,
		SAMPLER_CLAMP_ALL = 1,
		SAMPLER_CLAMP_U_WRAP_V = 2,
		SAMPLER_WRAP_U_CLAMP_V = 3,
	};

	// The sampler of an address code, by its U and V bits (W does not
	// matter to the 2D textures the stages sample).
	s32 StatesAddressing(s32 aCode)
	{
		// Bit 0 wraps U and bit 1 wraps V; the other bits are ignored. Code 7 therefore gives
		// SAMPLER_WRAP_ALL, code 1 gives SAMPLER_WRAP_U_CLAMP_V, and code 4 has neither bit and
		// clamps both.
		const bool wrapU = (aCode & 1) != 0;
		const bool wrapV = (aCode & 2) != 0;
		if (wrapU && wrapV)
			return SAMPLER_WRAP_ALL;
		if (wrapU)
			return SAMPLER_WRAP_U_CLAMP_V;
		if (wrapV)
			return SAMPLER_CLAMP_U_WRAP_V;
		return SAMPLER_CLAMP_ALL;
	}

	// How one Direct3D element format is described to the GL vertex array; PrivApplyInputLayout
	// passes the fields on as they are.
	struct StatesFormat
	{
		// The number of components, or the token GL_BGRA, which GL accepts in the place of a size
		// for normalized unsigned bytes.
		GLint mySize;
		GLenum myType;
		bool myNormalizedFlag;
		// Chooses glVertexArrayAttribIFormat, which hands the shader integers without conversion;
		// myNormalizedFlag is not read in that case.
		bool myIntegerFlag;
	};

	// The cases are DXGI format numbers. On false aFormatOut is left unwritten, so a caller has to
	// test the result before it reads the format.
	bool StatesAttributeFormat(u32 aFormat, StatesFormat& aFormatOut)
	{
		switch (aFormat)
		{
		case 2: aFormatOut = {4, GL_FLOAT, false, false}; return true; // R32G32B32A32_FLOAT
		case 6: aFormatOut = {3, GL_FLOAT, false, false}; return true; // R32G32B32_FLOAT
		case 16: aFormatOut = {2, GL_FLOAT, false, false}; return true; // R32G32_FLOAT
		case 41: aFormatOut = {1, GL_FLOAT, false, false}; return true; // R32_FLOAT
		case 28: aFormatOut = {4, GL_UNSIGNED_BYTE, true, false}; return true; // R8G8B8A8_UNORM
		// GL_BGRA makes GL swap red and blue while fetching, so the shader still sees R, G, B, A.
		// GL allows this size only with the normalized flag set.
		case 87: aFormatOut = {GL_BGRA, GL_UNSIGNED_BYTE, true, false}; return true; // B8G8R8A8_UNORM
		case 30: aFormatOut = {4, GL_UNSIGNED_BYTE, false, true}; return true; // R8G8B8A8_UINT
		case 14: aFormatOut = {4, GL_SHORT, false, true}; return true; // R16G16B16A16_SINT
		case 38: aFormatOut = {2, GL_SHORT, false, true}; return true; // R16G16_SINT
		default: return false;
		}
	}
}

// The result lies between 0 and 7: even entries are plain samplers, odd ones anisotropic. Code 1
// with anisotropy gives 2 * 3 + 1 = 7; code 7 without it gives 0.
s32 QR_RenderD3D10::GetSamplerIndex(s32 anAddressCode, bool anAnisotropicFlag)
{
	return 2 * StatesAddressing(anAddressCode) + (anAnisotropicFlag ? 1 : 0);
}

bool QR_RenderD3D10::IsSoftwareRasterizer(const char* aRendererName)
{
	if (!aRendererName)
		return false;
	// The names are searched for anywhere in the string and with their case respected, because a
	// GL renderer string usually carries more text around the driver's name.
	for (const char* name : {"llvmpipe", "softpipe", "swrast"})
		if (std::strstr(aRendererName, name))
			return true;
	return false;
}

// Puts both halves of the shadow back: the wanted states become the defaults, and what GL is
// believed to hold is forgotten. All changed flags go up, so the next CommitStates compares every
// group again.
void QR_RenderD3D10::ResetStateShadow()
{
	StateShadow& shadow = myShadow;
	// A null bound object differs from whatever the cache returns, which forces the next commit to
	// send the group. For depth and stencil this also covers the reference value, whose bound copy
	// is not reset here.
	shadow.myBoundRasterizer = nullptr;
	shadow.myBoundBlend = nullptr;
	shadow.myBoundDepthStencil = nullptr;
	// Clearing first turns off whatever is not set below, such as the depth bias, the scissor test
	// and antialiased lines.
	std::memset(&shadow.myRasterizer, 0, sizeof(shadow.myRasterizer));
	shadow.myRasterizer.myFillMode = QR_D3D10_FILL_SOLID;
	shadow.myRasterizer.myCullMode = QR_D3D10_CULL_BACK;
	shadow.myRasterizer.myDepthBiasClamp = 1000000.0f;
	shadow.myRasterizer.myDepthClipEnable = 1;
	shadow.myRasterizer.myMultisampleEnable = mySettings.myFSAA > 0 ? 1 : 0;
	// The default is copied only once the description is complete. SetRenderStates later keeps
	// some of its fields in step, such as the depth bias.
	shadow.myRasterizerDefault = shadow.myRasterizer;
	shadow.myRasterizerChangedFlag = true;

	std::memset(&shadow.myBlend, 0, sizeof(shadow.myBlend));
	// One times the source plus zero times the destination is the plain source, which agrees with
	// the blend enables cleared above.
	shadow.myBlend.mySrcBlend = shadow.myBlend.mySrcBlendAlpha = QR_D3D10_BLEND_ONE;
	shadow.myBlend.myDestBlend = shadow.myBlend.myDestBlendAlpha = QR_D3D10_BLEND_ZERO;
	shadow.myBlend.myBlendOp = shadow.myBlend.myBlendOpAlpha = QR_D3D10_BLEND_OP_ADD;
	// 15 sets the four channel bits, and memset writes it to the mask of every render target.
	std::memset(shadow.myBlend.myRenderTargetWriteMask, 15, sizeof(shadow.myBlend.myRenderTargetWriteMask));
	shadow.myBlendDefault = shadow.myBlend;
	shadow.myBlendChangedFlag = true;

	std::memset(&shadow.myDepthStencil, 0, sizeof(shadow.myDepthStencil));
	shadow.myDepthStencil.myDepthEnable = 1;
	shadow.myDepthStencil.myDepthWriteMask = 1;
	shadow.myDepthStencil.myDepthFunc = QR_D3D10_COMPARISON_LESS;
	shadow.myDepthStencil.myStencilReadMask = 0xff;
	shadow.myDepthStencil.myStencilWriteMask = 0xff;
	// Both faces pass every test and keep the stored value, so enabling the stencil test alone has
	// no visible effect.
	for (QR_D3D10StencilFaceDesc* face : {&shadow.myDepthStencil.myFrontFace, &shadow.myDepthStencil.myBackFace})
		*face = {QR_D3D10_STENCIL_OP_KEEP, QR_D3D10_STENCIL_OP_KEEP, QR_D3D10_STENCIL_OP_KEEP, QR_D3D10_COMPARISON_ALWAYS};
	shadow.myDepthStencilDefault = shadow.myDepthStencil;
	shadow.myStencilReference = 0;
	shadow.myDepthStencilChangedFlag = true;
	shadow.myBlendOnFlag = false;

	shadow.myIndexBuffer = 0;
	for (StreamBinding& binding : shadow.myStreams)
		binding = StreamBinding();
	shadow.myBoundStreamCount = 0;
	shadow.myTopology = 0;
	// The shadow can be reset before the vertex array exists. When it does exist, its index buffer
	// and all stream buffers are detached so that it agrees with the cleared bindings above.
	if (myVertexArray)
	{
		glVertexArrayElementBuffer(myVertexArray, 0);
		GLuint none[STREAM_COUNT] = {};
		GLintptr offsets[STREAM_COUNT] = {};
		GLsizei strides[STREAM_COUNT] = {};
		glVertexArrayVertexBuffers(myVertexArray, 0, STREAM_COUNT, none, offsets, strides);
	}

	shadow.myPixelShader = nullptr;
	shadow.myPixelShaderChangedFlag = true;
	shadow.myVertexShader = nullptr;
	shadow.myInputLayout = nullptr;
	shadow.myBoundInputLayout = nullptr;
	shadow.myVertexShaderChangedFlag = true;

	for (s32 stage = 0; stage < STAGE_COUNT; ++stage)
	{
		shadow.myStageTextures[stage] = nullptr;
		shadow.myStageViews[stage] = 0;
		// Entry 0, the plain wrapping sampler; it is also what GetSamplerIndex returns for the
		// address code 7 stored next.
		shadow.myStageSamplers[stage] = mySamplers[2 * SAMPLER_WRAP_ALL];
		shadow.myStageAddressCodes[stage] = 7;
		shadow.myStageAnisotropicFlags[stage] = false;
	}
	shadow.myStageCount = 0;
	shadow.myTexturesChangedFlag = true;
	shadow.myBoundSamplerCount = 0;
	// 0 is a real value here, meaning a stage without a program. The unknown state therefore needs
	// another one, and ~0u makes the next commit call glUseProgramStages even for program 0.
	shadow.myBoundVertexProgram = ~0u;
	shadow.myBoundPixelProgram = ~0u;

	std::memset(shadow.myRegisters, 0, sizeof(shadow.myRegisters));
	shadow.myConstantsChangedFlag = true;
	// One vertex register is the least a commit uploads. SetVertexShaderConstants raises the count
	// as larger ranges are written.
	shadow.myVertexRegisterCount = 1;
	shadow.myBoundConstantCount = -1;
}

// Forgets what GL holds but keeps what drawing code asked for: the descriptions, shaders, stage
// textures and registers stay. It suits the case where GL state was changed behind the shadow,
// whereas ResetStateShadow also returns the wanted states to their defaults.
void QR_RenderD3D10::MarkStatesChanged()
{
	myShadow.myBoundRasterizer = nullptr;
	myShadow.myBoundBlend = nullptr;
	myShadow.myBoundDepthStencil = nullptr;
	myShadow.myRasterizerChangedFlag = true;
	myShadow.myBlendChangedFlag = true;
	myShadow.myDepthStencilChangedFlag = true;
	myShadow.myPixelShaderChangedFlag = true;
	myShadow.myVertexShaderChangedFlag = true;
	myShadow.myTexturesChangedFlag = true;
	myShadow.myIndexBuffer = 0;
	myShadow.myBoundStreamCount = 0;
	myShadow.myTopology = 0;
	myShadow.myBoundConstantCount = -1;
	myShadow.myBoundInputLayout = nullptr;
	// With no unit known, PrivBindStageViews binds the samplers again for any stage count above
	// zero, without relying on its comparison.
	myShadow.myBoundSamplerCount = 0;
	myShadow.myBoundVertexProgram = ~0u;
	myShadow.myBoundPixelProgram = ~0u;
}

// Rebuilds the attribute part of the vertex array for one layout. CommitStates calls it only when
// the layout pointer differs from the bound one; a null layout leaves every attribute disabled.
void QR_RenderD3D10::PrivApplyInputLayout(const QR_D3D10InputLayout* aLayout)
{
	// myEnabledAttributes has one bit per location, so only attributes enabled by an earlier
	// layout are switched off. One left on would keep fetching from a stream the new layout may
	// not use.
	for (u32 location = 0; location < 32; ++location)
		if (myEnabledAttributes & (1u << location))
			glDisableVertexArrayAttrib(myVertexArray, location);
	myEnabledAttributes = 0;
	if (!aLayout)
		return;
	for (const QR_D3D10InputLayout::Attribute& attribute : aLayout->myAttributes)
	{
		StatesFormat format;
		// An element of unknown format is reported and stays disabled, while the rest of the
		// layout is still set up. GL then feeds that input a constant value instead of stream
		// data.
		if (!StatesAttributeFormat(attribute.myFormat, format))
		{
			QC_ERROR("No vertex attribute format for the element format %u", attribute.myFormat);
			continue;
		}
		if (format.myIntegerFlag)
			glVertexArrayAttribIFormat(myVertexArray, attribute.myLocation, format.mySize, format.myType,
				attribute.myOffset);
		else
			glVertexArrayAttribFormat(myVertexArray, attribute.myLocation, format.mySize, format.myType,
				format.myNormalizedFlag ? GL_TRUE : GL_FALSE, attribute.myOffset);
		// The binding index is the Direct3D input slot, so several attributes can read from one
		// stream at different offsets.
		glVertexArrayAttribBinding(myVertexArray, attribute.myLocation, attribute.mySlot);
		glEnableVertexArrayAttrib(myVertexArray, attribute.myLocation);
		// Remembered for the next layout change. The location has to be below 32 for the shift and
		// for the loop above.
		myEnabledAttributes |= 1u << attribute.myLocation;
	}
}

// Brings GL in line with the shadow before a draw. Each group lowers its own flag even if nothing
// was sent, because the bound copy already matches by then.
void QR_RenderD3D10::CommitStates()
{
	PrivWaitForLoadingThreads();
	StateShadow& shadow = myShadow;
	// Each changed group goes through the cache; GL hears of it only when
	// the object differs from the one it holds.
	if (shadow.myRasterizerChangedFlag)
	{
		const QR_D3D10RasterizerState* state = myStateCache.GetRasterizerState(shadow.myRasterizer);
		// Comparing pointers is enough as long as the cache returns the same object for equal
		// descriptions. A state that is changed and changed back between two draws raises the flag
		// but sends nothing.
		if (state != shadow.myBoundRasterizer)
		{
			QR_D3D10ApplyRasterizer(state->myDesc);
			shadow.myBoundRasterizer = state;
			++myStateSendCount;
		}
		shadow.myRasterizerChangedFlag = false;
	}
	if (shadow.myBlendChangedFlag)
	{
		const QR_D3D10BlendState* state = myStateCache.GetBlendState(shadow.myBlend);
		if (state != shadow.myBoundBlend)
		{
			QR_D3D10ApplyBlend(state->myDesc);
			shadow.myBoundBlend = state;
			++myStateSendCount;
		}
		shadow.myBlendChangedFlag = false;
	}
	if (shadow.myDepthStencilChangedFlag)
	{
		const QR_D3D10DepthStencilState* state = myStateCache.GetDepthStencilState(shadow.myDepthStencil);
		// The stencil reference is not part of the Direct3D description, so two draws can share
		// one cached object and still need a send for a different reference.
		if (state != shadow.myBoundDepthStencil || shadow.myStencilReference != shadow.myBoundStencilReference)
		{
			QR_D3D10ApplyDepthStencil(state->myDesc, shadow.myStencilReference);
			shadow.myBoundDepthStencil = state;
			shadow.myBoundStencilReference = shadow.myStencilReference;
			++myStateSendCount;
		}
		shadow.myDepthStencilChangedFlag = false;
	}
	if (shadow.myPixelShaderChangedFlag)
	{
		// A colour write mask of 0 is depth-only drawing: no pixel shader.
		const bool pixelFlag = shadow.myBlend.myRenderTargetWriteMask[0] != 0 && shadow.myPixelShader;
		// The program depends on the colour write mask too, which is why SetRenderStates raises
		// the pixel-shader flag when that mask becomes zero or stops being zero.
		const u32 program = pixelFlag ? shadow.myPixelShader->myProgram : 0;
		if (program != shadow.myBoundPixelProgram)
		{
			glUseProgramStages(myProgramPipeline, GL_FRAGMENT_SHADER_BIT, program);
			shadow.myBoundPixelProgram = program;
		}
		shadow.myPixelShaderChangedFlag = false;
	}
	if (shadow.myVertexShaderChangedFlag)
	{
		// Compared apart from the program: a new shader with the same layout leaves the vertex
		// array alone, and a new layout with the same shader leaves the pipeline alone.
		if (shadow.myInputLayout != shadow.myBoundInputLayout)
		{
			PrivApplyInputLayout(shadow.myInputLayout);
			shadow.myBoundInputLayout = shadow.myInputLayout;
		}
		const u32 program = shadow.myVertexShader ? shadow.myVertexShader->myProgram : 0;
		if (program != shadow.myBoundVertexProgram)
		{
			glUseProgramStages(myProgramPipeline, GL_VERTEX_SHADER_BIT, program);
			shadow.myBoundVertexProgram = program;
		}
		shadow.myVertexShaderChangedFlag = false;
	}
	// With no stage in use the flag stays raised, so the views are bound at the first commit that
	// has a stage.
	if (shadow.myTexturesChangedFlag && shadow.myStageCount > 0)
	{
		PrivBindStageViews();
		shadow.myTexturesChangedFlag = false;
	}
	if (shadow.myConstantsChangedFlag)
	{
		// Registers 0 to 17 + N go into the next slice of the constant ring
		// (no-overwrite; a ring that is full starts again with a discard),
		// and the slice is bound: no draw waits for an earlier one's
		// constants. The bound range covers 18 + 256 registers, so a block
		// that declares more than are in use stays backed.
		const s32 bytes = (FIRST_VERTEX_REGISTER + shadow.myVertexRegisterCount) * 16;
		// The size bound, as against the size written. With one vertex register in use, 19 * 16 =
		// 304 bytes are copied, while (18 + 256) * 16 = 4384 are bound.
		const s32 block = (FIRST_VERTEX_REGISTER + MAX_VERTEX_REGISTERS) * 16;
		bool discardFlag = false;
		// A negative position asks for a fresh start. The test uses the whole block and not just
		// the written bytes, because the range bound below must end inside the buffer.
		if (myConstantRingPosition < 0 || myConstantRingPosition + block > CONSTANT_RING_BYTES)
		{
			myConstantRingPosition = 0;
			discardFlag = true;
		}
		// Unsynchronized mapping does not wait for the GPU. That works because each slice starts
		// past the bytes written for earlier draws; on a wrap the whole buffer is invalidated
		// instead, so GL can supply new storage while old draws finish.
		const GLbitfield access = GL_MAP_WRITE_BIT
			| (discardFlag ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
		if (void* slice = glMapNamedBufferRange(myConstantBuffer, myConstantRingPosition, bytes, access))
		{
			std::memcpy(slice, shadow.myRegisters, size_t(bytes));
			glUnmapNamedBuffer(myConstantBuffer);
		}
		glBindBufferRange(GL_UNIFORM_BUFFER, 0, myConstantBuffer, myConstantRingPosition, block);
		shadow.myBoundConstantCount = shadow.myVertexRegisterCount;
		// GL requires uniform-buffer offsets to be multiples of its alignment, so the written size
		// is rounded up. With an alignment of 256, 304 bytes advance the position by 512. Bound
		// ranges of successive draws may overlap, but their written parts do not.
		myConstantRingPosition += (bytes + myConstantAlignment - 1) / myConstantAlignment * myConstantAlignment;
		shadow.myConstantsChangedFlag = false;
	}
}

// Copies the groups chosen by aMask into the shadow and makes no GL call; the changes reach GL in
// CommitStates. Groups outside the mask keep their values.
bool QR_RenderD3D10::SetRenderStates(const QR_RenderStates& aStates, s32 aMask)
{
	StateShadow& shadow = myShadow;
	if (aMask & QR_RENDERSTATES_CULL)
	{
		// The engine's modes count from 0 and Direct3D's from 1, so 0 becomes 1, which is no
		// culling.
		const s32 cull = aStates.myCullMode + 1;
		if (shadow.myRasterizer.myCullMode != cull)
		{
			shadow.myRasterizer.myCullMode = cull;
			shadow.myRasterizerChangedFlag = true;
		}
	}
	if (aMask & QR_RENDERSTATES_DEPTH)
	{
		QR_D3D10DepthStencilDesc& desc = shadow.myDepthStencil;
		const s32 enable = aStates.myDepthTestFlag ? 1 : 0;
		const s32 write = aStates.myDepthWriteFlag ? 1 : 0;
		// The same shift as for culling: 0 becomes 1 (never) and 1 becomes 2 (less).
		const s32 function = aStates.myDepthFunction + 1;
		if (desc.myDepthEnable != enable || desc.myDepthWriteMask != write || desc.myDepthFunc != function)
		{
			desc.myDepthEnable = enable;
			desc.myDepthWriteMask = write;
			desc.myDepthFunc = function;
			shadow.myDepthStencilChangedFlag = true;
		}
		shadow.myDepthStencilDefault.myDepthWriteMask = write;
		QR_D3D10RasterizerDesc& raster = shadow.myRasterizer;
		// The bias is stored as an integer, so 2.5 is kept as 2 and compares as changed on every
		// call. The commit then gets the same cached state and sends nothing.
		if (f32(raster.myDepthBias) != aStates.myDepthBias || raster.mySlopeScaledDepthBias != aStates.mySlopeScaleDepthBias)
		{
			raster.myDepthBias = s32(aStates.myDepthBias);
			raster.mySlopeScaledDepthBias = aStates.mySlopeScaleDepthBias;
			raster.myDepthBiasClamp = 1000000.0f;
			shadow.myRasterizerChangedFlag = true;
		}
		shadow.myRasterizerDefault.myDepthBias = raster.myDepthBias;
		shadow.myRasterizerDefault.myDepthBiasClamp = raster.myDepthBiasClamp;
		shadow.myRasterizerDefault.mySlopeScaledDepthBias = raster.mySlopeScaledDepthBias;
	}
	// When the test was off and stays off, the other stencil values have no effect and the group
	// is skipped. Turning it off still passes, because the old enable is looked at too.
	if ((aMask & QR_RENDERSTATES_STENCIL) && (shadow.myDepthStencil.myStencilEnable || aStates.myStencilTestFlag))
	{
		QR_D3D10DepthStencilDesc& desc = shadow.myDepthStencil;
		desc.myStencilEnable = aStates.myStencilTestFlag ? 1 : 0;
		desc.myStencilReadMask = u8(aStates.myStencilMask);
		desc.myStencilWriteMask = u8(aStates.myStencilWriteMask);
		shadow.myStencilReference = u8(aStates.myStencilRef);
		// Operations and comparison functions also count from 0 in the engine and from 1 in
		// Direct3D, so 0 becomes 1, the keep operation.
		desc.myFrontFace = {aStates.myStencilFail + 1, aStates.myStencilDepthFail + 1, aStates.myStencilPass + 1,
			aStates.myStencilFunction + 1};
		if (aStates.myTwoSidedStencilFlag)
			desc.myBackFace = {aStates.myCCWStencilFail + 1, aStates.myCCWStencilDepthFail + 1,
				aStates.myCCWStencilPass + 1, aStates.myCCWStencilFunction + 1};
		else
			desc.myBackFace = desc.myFrontFace;
		// Raised without comparing the fields; the cache lookup and the reference test in
		// CommitStates filter out repeats.
		shadow.myDepthStencilChangedFlag = true;
	}
	if (aMask & QR_RENDERSTATES_COLOR_WRITE)
	{
		const u8 mask = u8(aStates.myColorWriteMask);
		u8& wanted = shadow.myBlend.myRenderTargetWriteMask[0];
		if (mask != wanted)
		{
			// Only a move to or from zero decides whether a pixel shader is bound. Going from 15
			// to 7 changes the blend state alone.
			if ((mask == 0) != (wanted == 0))
				shadow.myPixelShaderChangedFlag = true;
			wanted = mask;
			shadow.myBlendChangedFlag = true;
		}
		shadow.myBlendDefault.myRenderTargetWriteMask[0] = mask;
	}
	if (aMask & QR_RENDERSTATES_BLEND)
	{
		if (aStates.myBlendOverrideFlag)
		{
			QR_D3D10BlendDesc& desc = shadow.myBlend;
			// The alpha factors are not part of the comparison, so separate alpha blending always
			// takes the full update.
			if (aStates.mySrcBlend != desc.mySrcBlend || aStates.myDestBlend != desc.myDestBlend
				|| aStates.mySeparateAlphaBlendFlag)
			{
				desc.mySrcBlend = aStates.mySrcBlend;
				desc.myDestBlend = aStates.myDestBlend;
				const bool separateFlag = aStates.mySeparateAlphaBlendFlag;
				// Direct3D 10 does not accept colour factors in the alpha slots; the map supplies
				// the factor to use there. The mask with 31 keeps the index between 0 and 31.
				desc.mySrcBlendAlpha = separateFlag ? aStates.myAlphaSrcBlend : myAlphaBlendMap[aStates.mySrcBlend & 31];
				desc.myDestBlendAlpha = separateFlag ? aStates.myAlphaDestBlend : myAlphaBlendMap[aStates.myDestBlend & 31];
				desc.myBlendOp = desc.myBlendOpAlpha = QR_D3D10_BLEND_OP_ADD;
				// One and zero as the colour factors mean plain replacement, so that pair switches
				// blending off instead of running it.
				desc.myBlendEnable[0] =
					!(aStates.mySrcBlend == QR_D3D10_BLEND_ONE && aStates.myDestBlend == QR_D3D10_BLEND_ZERO);
				shadow.myBlendChangedFlag = true;
			}
			shadow.myBlendOnFlag = true;
		}
		else
			shadow.myBlendOnFlag = false;
	}
	if (aMask & QR_RENDERSTATES_SAMPLERS)
	{
		// Filter method 6 selects the anisotropic half of mySamplers, for all eight stages alike.
		const bool anisotropicFlag = aStates.myFilterMethod == 6;
		for (s32 stage = 0; stage < 8; ++stage)
		{
			const s32 code = aStates.mySamplerAddress[stage];
			shadow.myStageSamplers[stage] = mySamplers[GetSamplerIndex(code, anisotropicFlag)];
			shadow.myStageAnisotropicFlags[stage] = anisotropicFlag;
			shadow.myStageAddressCodes[stage] = u8(code);
		}
	}
	return true;
}

// Returns the mode that was wanted before the call, so a caller can put it back afterwards.
bool QR_RenderD3D10::SetWireframe(bool anOnFlag)
{
	const bool wasFlag = myShadow.myRasterizer.myFillMode == QR_D3D10_FILL_WIREFRAME;
	const s32 fill = anOnFlag ? QR_D3D10_FILL_WIREFRAME : QR_D3D10_FILL_SOLID;
	if (myShadow.myRasterizer.myFillMode != fill)
	{
		myShadow.myRasterizer.myFillMode = fill;
		myShadow.myRasterizerChangedFlag = true;
	}
	return wasFlag;
}

void QR_RenderD3D10::SetAntialiasedLines(bool anOnFlag)
{
	if (myShadow.myRasterizer.myAntialiasedLineEnable != (anOnFlag ? 1 : 0))
	{
		myShadow.myRasterizer.myAntialiasedLineEnable = anOnFlag ? 1 : 0;
		myShadow.myRasterizerChangedFlag = true;
	}
}

// The enable waits in the rasterizer description for the next commit, but the rectangle goes to GL
// at once. When disabling, the rectangle arguments are ignored.
void QR_RenderD3D10::SetScissorRect(bool anEnableFlag, s32 aX, s32 aY, s32 aWidth, s32 aHeight)
{
	if (myShadow.myRasterizer.myScissorEnable != (anEnableFlag ? 1 : 0))
	{
		myShadow.myRasterizer.myScissorEnable = anEnableFlag ? 1 : 0;
		myShadow.myRasterizerChangedFlag = true;
	}
	// The window origin is the upper left (glClipControl), so the
	// rectangle's y counts from the top as in Direct3D.
	if (anEnableFlag)
		glScissor(aX, aY, aWidth, aHeight);
}

void QR_RenderD3D10::SetViewport(s32 aX, s32 aY, s32 aWidth, s32 aHeight, f32 aMinDepth, f32 aMaxDepth)
{
	// The passes set the viewport at every activation: the GL's is left as
	// it is when it is already this one (the calls that change it directly
	// put it back).
	if (myViewportKnownFlag && myViewport[0] == aX && myViewport[1] == aY && myViewport[2] == aWidth
		&& myViewport[3] == aHeight && myViewportDepth[0] == aMinDepth && myViewportDepth[1] == aMaxDepth)
		return;
	myViewportKnownFlag = true;
	myViewport[0] = aX;
	myViewport[1] = aY;
	myViewport[2] = aWidth;
	myViewport[3] = aHeight;
	myViewportDepth[0] = aMinDepth;
	myViewportDepth[1] = aMaxDepth;
	glViewport(aX, aY, aWidth, aHeight);
	glDepthRangef(aMinDepth, aMaxDepth);
}

// The reference goes into the fourth component of register 16 as a fraction: 0 gives 0.0, 128
// about 0.502 and 255 gives 1.0. The other three components are cleared.
void QR_RenderD3D10::SetAlphaReference(s32 aValue)
{
	f32* reg = myShadow.myRegisters[16];
	reg[0] = reg[1] = reg[2] = 0.0f;
	reg[3] = f32(u32(aValue)) / 255.0f;
	MarkRegistersChanged(16, 1);
}

void QR_RenderD3D10::SetPixelShaderConstant(s32 aRegister, const f32 aValues[4])
{
	SetPixelShaderConstants(aRegister, aValues, 1);
}

// aFirstRegister counts from the start of the register file, so 18 here is the same storage as
// vertex register 0. A range that does not fit is refused whole. Each register takes four floats,
// or 16 bytes.
void QR_RenderD3D10::SetPixelShaderConstants(s32 aFirstRegister, const f32* aValues, s32 aRegisterCount)
{
	if (aFirstRegister < 0 || aRegisterCount < 0 || aFirstRegister + aRegisterCount > REGISTER_COUNT)
	{
		QC_ERROR("Pixel-shader constants %d + %d are out of the register file", aFirstRegister, aRegisterCount);
		return;
	}
	std::memcpy(myShadow.myRegisters[aFirstRegister], aValues, size_t(aRegisterCount) * 16);
	MarkRegistersChanged(aFirstRegister, aRegisterCount);
}

void QR_RenderD3D10::SetVertexShaderConstants(s32 aFirstRegister, const f32* aValues, s32 aRegisterCount)
{
	// No buffer holds more than 256 vertex registers: a call beyond them is
	// refused rather than written past what the draws upload.
	if (aFirstRegister < 0 || aRegisterCount < 0 || aFirstRegister + aRegisterCount > MAX_VERTEX_REGISTERS)
	{
		QC_ERROR("Vertex-shader constants %d + %d exceed the %d registers", aFirstRegister, aRegisterCount,
			s32(MAX_VERTEX_REGISTERS));
		return;
	}
	std::memcpy(myShadow.myRegisters[FIRST_VERTEX_REGISTER + aFirstRegister], aValues, size_t(aRegisterCount) * 16);
	MarkRegistersChanged(FIRST_VERTEX_REGISTER + aFirstRegister, aRegisterCount);
	// The count follows the latest call, not the largest one: 40 registers from 0 give 40, and
	// then one register at 4 gives 5. Writing register 0 alone leaves it unchanged, as does
	// ourHoldConstantCountFlag.
	if (aFirstRegister + aRegisterCount > 1 && !ourHoldConstantCountFlag)
		myShadow.myVertexRegisterCount = aFirstRegister + aRegisterCount;
}

// The shadow keeps both pointers without owning them, so they must be taken out with
// ForgetVertexShader and ForgetInputLayout before the objects go away.
void QR_RenderD3D10::SetVertexShader(const QR_D3D10Shader* aShader, const QR_D3D10InputLayout* aLayout)
{
	myShadow.myVertexShader = aShader;
	myShadow.myInputLayout = aLayout;
	myShadow.myVertexShaderChangedFlag = true;
}

void QR_RenderD3D10::SetPixelShader(const QR_D3D10Shader* aShader)
{
	myShadow.myPixelShader = aShader;
	myShadow.myPixelShaderChangedFlag = true;
}

// The range is not used: CommitStates copies from register 0 each time, so a single flag covers
// any write.
void QR_RenderD3D10::MarkRegistersChanged(s32 aFirst, s32 aCount)
{
	(void)aFirst;
	(void)aCount;
	myShadow.myConstantsChangedFlag = true;
}

void QR_RenderD3D10::StateShadow::ForgetInputLayout(const QR_D3D10InputLayout* aLayout)
{
	if (!aLayout)
		return;
	if (myInputLayout == aLayout)
	{
		myInputLayout = nullptr;
		myVertexShaderChangedFlag = true;
		QC_LOG("Deleting bound input layout");
	}
	// The bound pointer must go too. A later layout could be allocated at the same address,
	// compare equal in CommitStates and never be applied.
	if (myBoundInputLayout == aLayout)
		myBoundInputLayout = nullptr;
}

// After this the next commit puts program 0 on the vertex stage unless another shader is set
// first. aWhat only names the shader's kind in the log.
void QR_RenderD3D10::StateShadow::ForgetVertexShader(const QR_D3D10Shader* aShader, const char* aWhat)
{
	if (aShader && myVertexShader == aShader)
	{
		myVertexShader = nullptr;
		myVertexShaderChangedFlag = true;
		QC_LOG("Deleting bound %s shader", aWhat);
	}
}
