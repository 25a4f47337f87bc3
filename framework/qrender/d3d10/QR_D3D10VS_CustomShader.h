// QR_D3D10VS_CustomShader: a custom vertex shader on the renderer of type 2.
// Only the HLSL form is taken ("HLSL(profile, entry)" on the first line;
// the profile is always vs_4_0 and the bridge compiles the entry "main").
// The text is adapted for the back end's register file (constants declared
// before "struct VSINPUT" move 18 registers up; inputs matched to the
// layout's elements, colour inputs swizzled), and constants declared as
// globals with "register(cN)" are put into a constant buffer, so that they
// keep their registers in the compiled program. The source grows as the
// adaptation needs (no fixed room).
#pragma once

#include "QC_Str.h"
#include "QR_CustomShader.h"
#include "QR_RenderD3D10.h"

#include <memory>
#include <string>
#include <vector>

class QR_D3D10VS_CustomShader : public QR_CustomShader
{
public:
	~QR_D3D10VS_CustomShader() override;
	[[nodiscard]] bool Init(const char* aName, const char* aText, const QR_VertexElement* aLayout, s32 anIgnored,
		bool aFogFlag) override;
	// The shader and its layout into the state shadow, and the count of
	// streams the layout reads for the following draws; the fog flag tells
	// the passes whether a fog value comes.
	void Activate() override;
	void Deactivate() override;
	// QR_Render::SetVertexShaderConstants (registers 18 + aStartRegister on).
	void SetConstants(s32 aStartRegister, s32 aRegisterCount, const f32* aData) override;

	// The program and its input layout, two tries (the second after the
	// cache entry, group "custom", is deleted). False for a text without the
	// HLSL header, a compile failure (logged with the text), a program the
	// driver refuses twice or no layout.
	[[nodiscard]] bool CreateD3DShaders();
	// Unbinds what the shadow holds of this shader (logged) and frees both.
	void DeleteD3DShaders();
	// Phase 0 deletes the device objects, phase 1 creates them again.
	static bool ResourceCallback(s32 aPhase, void* aShader);

	// Wraps the lines "type name : register(cN);" that no constant buffer
	// holds into one ("cbuffer cbCustom", packoffset, ascending registers)
	// at the place of the first.
	static void WrapRegisterGlobals(std::string& aText);

	// Made here, where the input element record is complete.
	static QR_CustomShader* Construct();

	std::string myName;
	std::unique_ptr<QR_D3D10InputLayout> myInputLayout;
	std::unique_ptr<QR_D3D10Shader> myVertexShader;
	std::string myText; // as given
	QC_Str<char> mySource; // adapted, compiled
	std::vector<QR_InputElement10> myInputElements;
	bool myRegisteredFlag = false;
	bool myFogFlag = false;
};
