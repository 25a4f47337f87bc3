/*
 * Generates the HLSL source of one normal-mesh vertex shader variant from a key, its register
 * bases and the renderer settings. The key is first reduced to the vertex inputs it really has;
 * one writer then appends the constants, the input struct and the body of main in a fixed order.
 * Early steps leave expression names, flags and the shader variables transfXYZ and transfNormal
 * behind for later ones: inputs are unpacked, then skinned, moved by bones and wind, projected,
 * and only then read by fog, texture and colour outputs. Constant declarations and the statements
 * that read them test the same key bits, so a change to one side needs the same change on the
 * other.
 */
#include "QR_NormalMeshHLSL.h"

#include "QR_D3DVS_NormalMesh.h"

#include "QR_VertexFormat.h"

#include <cstdio>
#include <cstring>

namespace
{
	const char* const ourHlslComponents[4] = {"x", "y", "z", "w"};
	// Indexed by a component count from 1 to 4, so entry 2 is "xy"; entry 0 only fills the slot.
	const char* const ourSwizzles[5] = {"", "x", "xy", "xyz", "xyzw"};
	// In the order of the key's output codes: the position of a code in myOutputCodes is the
	// position of its register name here.
	const char* const ourOutputNames[QR_VSOUT_REGISTER_COUNT] = {
		"oD0", "oD1", "oT0", "oT1", "oT2", "oT3", "oT4", "oT5", "oT6", "oT7"};

	// What the key declares and needs, as the assembly form decides it.
	struct HLSLInputs
	{
		bool myPositionFlag = false; // object-space position (v0)
		bool myScreenPositionFlag = false; // transformed position (v15)
		bool myWeightsFlag = false;
		bool myIndicesFlag = false;
		bool myNormalFlag = false;
		bool myColorFlag = false;
		bool mySpecularFlag = false;
		// Texture coordinate sets of stream 0 alone; WriteTextureSet falls back to set 0, or to
		// the position, when a source asks for more than this.
		s32 myFirstStreamSets = 0;
		s32 myFirstStreamComponents = 2;
		// Set for compression mode 1 only, while the packed normal is set for modes 1 and 2, so a
		// packed position implies a packed normal but not the reverse.
		bool myPackedPositionFlag = false;
		bool myPackedNormalFlag = false;
	};

	// Merges the stream formats into one set of flags. The uncompressed flag overrides the packed
	// one, so a key with both reads plain positions and normals.
	HLSLInputs DeclaredInputs(const QR_VertexShaderKey& aKey)
	{
		HLSLInputs inputs;
		const bool uncompressedFlag = (aKey.myFlags & QR_VSKEY_UNCOMPRESSED) != 0;
		const bool packedFlag = !uncompressedFlag && (aKey.myFlags & QR_VSKEY_PACKED_ALLOWED) != 0;
		inputs.myPackedPositionFlag = packedFlag && aKey.myCompressionMode == 1;
		inputs.myPackedNormalFlag = packedFlag && (aKey.myCompressionMode == 1 || aKey.myCompressionMode == 2);
		// Compressed meshes lose their vertex colour unless something needs it: in mode 1 wind or
		// diffuse mode 3 keeps it, in mode 2 nothing does. A colour dropped here is neither
		// declared nor read, even though the stream format has its bit.
		const bool colorAllowedFlag = uncompressedFlag || aKey.myCompressionMode == 0
			|| (aKey.myCompressionMode == 1 && ((aKey.myFlags & QR_VSKEY_WIND) || aKey.myDiffuseMode == 3));
		for (u32 s = 0; s < aKey.myStreamCount && s < QR_VertexShaderKey::MAX_STREAMS; ++s)
		{
			const u32 format = aKey.myStreamFormats[s];
			if (format & QR_VERTEXFLAG_XYZ)
				inputs.myPositionFlag = true;
			else if (format & QR_VERTEXFLAG_XYZRHW)
				inputs.myScreenPositionFlag = true;
			inputs.myWeightsFlag |= (format & QR_VERTEXFLAG_WEIGHTS_MASK) != 0;
			inputs.myIndicesFlag |= (format & QR_VERTEXFLAG_INDICES) != 0;
			inputs.myNormalFlag |= (format & QR_VERTEXFLAG_NORMAL) != 0;
			inputs.myColorFlag |= (format & QR_VERTEXFLAG_COLOR) != 0 && colorAllowedFlag;
			inputs.mySpecularFlag |= (format & QR_VERTEXFLAG_COLOR3) != 0;
			if (s == 0)
			{
				// The set count sits in bits 6 to 9 of the format: 0x80 shifted right by 6 gives 2
				// sets.
				inputs.myFirstStreamSets = s32((format >> 6) & 15);
				inputs.myFirstStreamComponents = QR_GetVertexUVComponents(format);
			}
		}
		// An object-space position in one stream wins over a transformed one in another, so at
		// most one of the two flags leaves here set.
		if (inputs.myPositionFlag)
			inputs.myScreenPositionFlag = false;
		return inputs;
	}

	// Holds references to the key, bases, settings and text, so these must outlive it. Write is
	// meant to run once per object, since the names and flags it changes are not reset.
	class HLSLWriter
	{
	public:
		HLSLWriter(const QR_VertexShaderKey& aKey, const QR_ShaderRegisterBases& aBases, s32 aVariant,
			const QR_VertexShaderSettings& aSettings, QR_ShaderText& aText)
			: myKey(aKey)
			, myBases(aBases)
			, myVariant(aVariant)
			, mySettings(aSettings)
			, myText(aText)
			, myInputs(DeclaredInputs(aKey))
		{
			// The light counts come from the variant, not from the key. The first myDirectional
			// lights are directional and the rest are point lights, an order WriteColorOutputs
			// relies on.
			QR_GetVariantLights(aVariant, myLights, myDirectional);
			// Renderer type and device generation are separate settings: the first decides the
			// cbuffer wrapper and the swizzled reads, the second only the keyword that binds a
			// constant to its register.
			myD3D10Flag = aSettings.myRendererType == 2;
			myBinding = aSettings.myDeviceGeneration == 10 ? "packoffset" : "register";
			for (u32 n = 0; n < aKey.myTexSourceCount && n < QR_VertexShaderKey::MAX_TEX_SOURCES; ++n)
			{
				// These three sources read transfNormal, so the normal has to be transformed even
				// in a variant without lights.
				const u32 code = aKey.myTexSources[n] & QR_VSSRC_CODE_MASK;
				if (code == QR_VSSRC_EYE_NORMAL || code == QR_VSSRC_EYE_REFLECTION || code == QR_VSSRC_WORLD_REFLECTION)
					myNeedNormalFlag = true;
				// Keeps the index of the source, not just a flag, because WriteBoneSources needs
				// its word to find the texture coordinate set. If the code occurs twice, the later
				// source is kept.
				if (code == QR_VSSRC_BONE_POSITION_OFFSET)
					mySource17 = s32(n);
				if (code == QR_VSSRC_BONE_CENTRE_NORMAL)
					mySource18 = s32(n);
			}
			if (myLights > 0 || aVariant == -2)
				myNeedNormalFlag = true;
			// Stops at the first output routed to the bone colour. A name found here also raises
			// the registers per bone from three to four.
			for (s32 r = 0; r < s32(QR_VSOUT_REGISTER_COUNT) && !myBoneColorOutput; ++r)
				if (aKey.myOutputCodes[r] == QR_VSOUT_BONECOLOR)
					myBoneColorOutput = ourOutputNames[r];
		}

		// The order matters: WriteSources settles the names that WriteTransform reads, and
		// WriteTransform fills transfXYZ, transfNormal and oPos for the fog, texture and colour
		// steps after it.
		void Write()
		{
			WriteConstants();
			WriteInputStruct();
			// The distance becomes a linear term, lit raises it to the exponent and gives 0 for a
			// negative term, then the result is scaled and lifted by the minimum. With a term of
			// 0.5, exponent 2, range 0.8 and minimum 0.2: 0.25 * 0.8 + 0.2 = 0.4.
			if (myKey.myFogFlag)
				myText.AppendText("float fog(float dist, float2 fogC1, float3 thresInvThresExp) \n{ \n"
								  "\tfloat temp = dist * fogC1.x + fogC1.y; \n"
								  "\ttemp = lit(temp, temp, thresInvThresExp.z).z; \n"
								  "\treturn temp * thresInvThresExp.y + thresInvThresExp.x; \n} \n");
			myText.AppendText("// Code start \n");
			myText.AppendText("VSOUT main(VSINPUT vsin) \n");
			myText.AppendText("{ \n");
			// Zeroing the whole struct matters, because several texture sources leave their output
			// unwritten and rely on it reading as 0.
			myText.AppendText("\tVSOUT vsout = (VSOUT) 0; \n");
			myText.AppendText("\tfloat4 r0, r1, r2, r3, r4;\t\t// temp float4s \n");
			myText.Append("\tfloat4 %s; \n", "transfXYZ");
			myText.Append("\tfloat4 %s; \n", "transfNormal");
			WriteSources();
			WriteTransform();
			// The special variants end main here with a white oD0, so fog, texture sources and
			// lighting are not written for them.
			if (myVariant == -1 || myVariant == -2)
			{
				if (myVariant == -2)
				{
					myText.AppendText("\t// Special config (worldspace pos and normal) \n");
					// Needs the w of 1 that WriteTransform sets at its end; it makes the
					// translation row of the matrix count for the position.
					myText.Append("\tvsout.oT0.xyz = mul(%s.xyzw, myCamToWorldMatrix); \n", "transfXYZ");
					myText.Append("\tvsout.oT1.xyz = mul(%s.xyz,  myCamToWorldMatrix); \n", "transfNormal");
				}
				myText.AppendText("\tvsout.oD0 = float4(1,1,1,1); \n");
				myText.AppendText("\treturn vsout; \n}\t// end of main() \n");
				return;
			}
			WriteFog();
			WriteTextureOutputs();
			WriteColorOutputs();
			// Passes the vertex specular through only when lighting has not written oD1, which
			// would otherwise be overwritten.
			if (myInputs.mySpecularFlag && !myLightsWroteSpecularFlag)
				myText.Append("\tvsout.oD1 = %s; \n", mySpecularName);
			myText.AppendText("\treturn vsout; \n}\t// end of main() \n");
		}

	private:
		void Declare(const char* aType, const char* aName, s32 aRegister)
		{
			myText.Append("\t%s %s : %s(c%d); \n", aType, aName, myBinding, aRegister);
		}

		void DeclareIndexed(const char* aType, const char* aFormat, s32 anIndex, s32 aRegister)
		{
			char name[64];
			std::snprintf(name, sizeof(name), aFormat, anIndex);
			Declare(aType, name, aRegister);
		}

		// WriteColorOutputs loops over myLights and reads these names, so a variant with lights
		// must lie in 0 to 5 to have them declared.
		bool LightsDeclared() const { return myKey.myDiffuseMode != 0 && myVariant >= 0 && myVariant <= 5; }
		bool AmbienceDeclared() const { return myKey.myDiffuseMode != 0 && myVariant >= 0; }

		// Declares each constant at the register where the upload puts it. The text does not check
		// this: a base or stride that differs from the upload gives a shader that compiles and
		// reads other data.
		void WriteConstants()
		{
			myText.AppendText(myD3D10Flag ? "cbuffer cb0\n{ \n" : "// cb0 \n");
			Declare("float4", "ourD3D10ClipProjection", 0);
			Declare("float4", "ourScaleAndFog1", 1);
			Declare("float4", "ourScaleSmallAndFog2", 2);
			Declare("float4x4", "ourProjection", 3);
			if (myKey.myFlags & QR_VSKEY_WIND)
			{
				Declare("float4", "myWindConst1", myBases.myWindBase);
				Declare("float4", "myWindConst2", myBases.myWindBase + 1);
				Declare("float4", "myWindConst3", myBases.myWindBase + 2);
			}
			// Only a lit variant reserves a register for the ambience; elsewhere the
			// light base is where the next group starts.
			if (AmbienceDeclared())
				Declare("float4", "myAmbience", myBases.myLightBase);
			if (LightsDeclared())
			{
				// Offset 0 is the ambience, so the lights start one register later. With a light
				// base of 7, light 0 takes c8 and c9 and light 1 starts at c10; with specular the
				// stride is three and light 1 starts at c11.
				s32 d = 1;
				for (s32 i = 0; i < myLights; ++i)
				{
					DeclareIndexed("float4", "myLight%dDirPosAndInvRange", i, myBases.myLightBase + d);
					DeclareIndexed("float4", "myLight%dRGBAndOverbright", i, myBases.myLightBase + d + 1);
					if (myKey.mySpecularMode != 0)
						DeclareIndexed("float4", "myLight%dSpecularRGBAndPower", i, myBases.myLightBase + d + 2);
					d += myKey.mySpecularMode != 0 ? 3 : 2;
				}
			}
			if (myVariant == -2)
				Declare("float4x3", "myCamToWorldMatrix", myBases.myTextureBase);
			// Running register offset within the texture block. The key's source order decides the
			// layout, as each source with constants starts where the previous one ended.
			s32 s = 0;
			for (u32 n = 0; n < myKey.myTexSourceCount && n < QR_VertexShaderKey::MAX_TEX_SOURCES; ++n)
			{
				const u32 word = myKey.myTexSources[n];
				// A source without constants takes no register, so it must not move the offset
				// either.
				if (!(word & QR_VSSRC_CONSTANTS))
					continue;
				const s32 base = myBases.myTextureBase + s;
				const s32 i = s32(n);
				switch (word & QR_VSSRC_CODE_MASK)
				{
				// Needs no declaration of its own, because the output is computed with
				// ourProjection.
				case QR_VSSRC_SCREEN_POSITION:
					break;
				case QR_VSSRC_PROJECTED_TEXTURE:
					DeclareIndexed("float4x3", "myUV%dTextureProjection", i, base);
					break;
				case QR_VSSRC_WORLD_REFLECTION:
					DeclareIndexed("float3x3", "myUV%dCameraToWorld33", i, base);
					break;
				case QR_VSSRC_SCREEN_MATRIX:
					DeclareIndexed("float4x4", "myUV%dScreenUV01Matrix", i, base);
					break;
				case QR_VSSRC_SPHERICAL_LIGHT:
					DeclareIndexed("float4", "myUV%dSphereicalLightDotA", i, base);
					DeclareIndexed("float4", "myUV%dSphereicalLightDotB", i, base + 1);
					DeclareIndexed("float4", "myUV%dSphereicalLightDotC", i, base + 2);
					break;
				case QR_VSSRC_WORLD_POSITION:
				case QR_VSSRC_SOFT_PARTICLE:
					DeclareIndexed("float4x3", "myUV%dCameraToWorld", i, base);
					break;
				case QR_VSSRC_WORLD_UV01:
					DeclareIndexed("float4x3", "myUV%dWorldUV01Matrix", i, base);
					DeclareIndexed("float4", "myUV%dWorldUV01InvMapSize", i, base + 3);
					break;
				case QR_VSSRC_SCREEN_BLEND:
					DeclareIndexed("float4", "myUV%dScreenXWeightedLeftVector", i, base);
					DeclareIndexed("float4", "myUV%dScreenXWeightedRightVector", i, base + 1);
					break;
				case QR_VSSRC_DISTANCE_FADE:
					// The name carries no output number, unlike its neighbours, and
					// WriteTextureOutputs reads it by this same name.
					Declare("float4", "myDistanceFade", base);
					break;
				default:
					DeclareIndexed("float4x2", "myUV%dTransform", i, base);
					break;
				}
				s += QR_GetTexSourceRegisters(word);
			}
			// A bone is three matrix rows, plus one colour row when an output takes the bone
			// colour.
			const s32 perBone = myBoneColorOutput ? 4 : 3;
			// Integer division keeps whole bones only, after setting three registers aside. With
			// 256 registers and a bone base of 20, 233 remain: 77 bones of three give 231 entries,
			// 58 bones of four give 232.
			const s32 entries = perBone * ((mySettings.myConstantRegisters - myBases.myBoneBase - 3) / perBone);
			myText.Append("\tfloat4 myBonesAndAddressing[%d] : %s(c%d); \n", entries, myBinding, myBases.myBoneBase);
			if (myD3D10Flag)
				myText.AppendText("}; \n");
		}

		void WriteInputStruct()
		{
			myText.AppendText("struct VSINPUT \n{ \n");
			for (u32 s = 0; s < myKey.myStreamCount && s < QR_VertexShaderKey::MAX_STREAMS; ++s)
			{
				const u32 format = myKey.myStreamFormats[s];
				if (format & (QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_XYZRHW))
					myText.AppendText("\tfloat4 myPos : POSITION; \n");
				if (format & QR_VERTEXFLAG_WEIGHTS_MASK)
					myText.AppendText("\tfloat4 myWeights : BLENDWEIGHT; \n");
				if (format & QR_VERTEXFLAG_INDICES)
					myText.AppendText("\tfloat4 myBoneIndices : BLENDINDICES; \n");
				// A packed normal is declared with four components because its w can serve as the
				// vertex alpha; see WriteSources.
				if (format & QR_VERTEXFLAG_NORMAL)
					myText.AppendText(myInputs.myPackedNormalFlag ? "\tfloat4 myNormal : NORMAL; \n"
																  : "\tfloat3 myNormal : NORMAL; \n");
				// Tests the merged flag as well as the format bit, so a colour that DeclaredInputs
				// dropped stays out of the struct.
				if ((format & QR_VERTEXFLAG_COLOR) && myInputs.myColorFlag)
					myText.AppendText("\tfloat4 myDiffuse : COLOR0; \n");
				if (format & QR_VERTEXFLAG_COLOR3)
					myText.AppendText("\tfloat4 mySpecular : COLOR1; \n");
				const s32 sets = s32((format >> 6) & 15);
				const s32 components = QR_GetVertexUVComponents(format);
				for (s32 t = 0; t < sets; ++t)
					myText.Append("\tfloat%d myTexcoord%d : TEXCOORD%d; \n", components, t, t);
			}
			myText.AppendText("}; \n");
		}

		// Emits unpacked copies of the inputs at the top of main and redirects the name members to
		// them. Later steps paste these names into their text and so need not know whether an
		// input was packed.
		void WriteSources()
		{
			if (myInputs.myPackedPositionFlag)
			{
				// Packed positions are scaled back by one of two constants: c2.w for the
				// fine-position flag, c1.x otherwise.
				myText.Append("\tfloat4 pos = vsin.myPos * %s; \n",
					(myKey.myFlags & QR_VSKEY_FINE_POSITIONS) ? "ourScaleSmallAndFog2.w" : "ourScaleAndFog1.x");
				myPositionName = "pos";
			}
			if (myD3D10Flag && myInputs.myColorFlag)
			{
				// Exchanges red and blue and leaves alpha in w, which is why the alpha name below
				// can go on reading the raw input.
				myText.AppendText("\tfloat4 colorReg = vsin.myDiffuse.zyxw; \n");
				myColorName = "colorReg";
			}
			if (myD3D10Flag && myInputs.mySpecularFlag)
			{
				myText.AppendText("\tfloat4 specularReg = vsin.mySpecular.zyxw; \n");
				mySpecularName = "specularReg";
			}
			if (myInputs.myNormalFlag && myInputs.myPackedNormalFlag)
			{
				// Maps the stored range 0 to 1 back to -1 to 1, so 0.5 becomes 0 and 0.75 becomes
				// 0.5.
				myText.AppendText(myD3D10Flag ? "\tfloat3 normal = vsin.myNormal.zyx * 2 - 1; \n"
											  : "\tfloat3 normal = vsin.myNormal.xyz * 2 - 1; \n");
				myNormalName = "normal";
			}
			// Alpha comes from the vertex colour if there is one, else from the spare fourth
			// component of a packed normal, else it stays the literal 1.
			if (myInputs.myColorFlag)
				myAlphaName = "vsin.myDiffuse.w";
			else if (myInputs.myNormalFlag && myInputs.myPackedNormalFlag)
				myAlphaName = "vsin.myNormal.w";
		}

		// Lets QR_WriteBoneProduct fill a text of its own, then appends that to the shader.
		void Product(const char* anOperation, const char* aDestination, const char* aSource, const char* anIndex)
		{
			QR_ShaderText lines;
			QR_WriteBoneProduct(anOperation, lines, aDestination, aSource, anIndex);
			myText.AppendText(lines.GetText());
		}

		// False with a bone-centre source, since that one builds the normal from the position and
		// would overwrite a transformed input normal.
		bool NormalTransformed() const { return myInputs.myNormalFlag && myNeedNormalFlag && mySource18 < 0; }

		void WriteTransform()
		{
			// A position already in screen space skips bones, wind and projection. In the D3D10
			// form w is 0.5, so the later divide doubles x and y: the offsets -0.5 and +0.5 become
			// -1 and 1, and pixel (-0.5, -0.5) lands on the corner (-1, 1) of clip space.
			if (!myInputs.myPositionFlag)
			{
				if (myD3D10Flag)
					myText.AppendText("\tvsout.oPos = float4((vsin.myPos.xy + float2(0.5, 0.5)) * "
									  "ourD3D10ClipProjection.xy - float2(0.5, -0.5), vsin.myPos.z, 0.5f); \n");
				else
					myText.AppendText("\tvsout.oPos = vsin.myPos; \n");
				return;
			}
			// Zero position bones means a rigid mesh. Mode 1 has fixed counts, two for the
			// position and one for the normal; mode 2 asks QR_GetBoneInfluences; other modes stay
			// rigid.
			s32 positionBones = 0;
			s32 normalBones = 0;
			if (myKey.myCompressionMode == 1)
			{
				positionBones = 2;
				normalBones = 1;
			}
			else if (myKey.myCompressionMode == 2)
				QR_GetBoneInfluences(
					&positionBones, &normalBones, (myKey.myFlags & QR_VSKEY_UNCOMPRESSED) == 0);
			// Applies to skinned meshes only, so the flag cannot turn a rigid mesh into a skinned
			// one.
			if (positionBones > 0 && (myKey.myFlags & QR_VSKEY_ONE_BONE))
			{
				positionBones = 1;
				normalBones = 1;
			}
			mySkinnedFlag = positionBones > 0;
			if (!mySkinnedFlag)
			{
				// A rigid mesh uses the first slot of the bone table as its object matrix: rows 0
				// to 2 are the matrix and row 3 is the bone colour.
				myText.AppendText("\t// Transform normal\n");
				Product("m4x3", "transfXYZ", myPositionName, "0");
				if (NormalTransformed())
					Product("m3x3", "transfNormal", myNormalName, "0");
				if (myBoneColorOutput)
					myText.Append("\tvsout.%s = myBonesAndAddressing[3]; \n", myBoneColorOutput);
			}
			else
				WriteSkinning(positionBones, normalBones);
			// Bone offsets come first, so the bone-centre normal sees the moved position. Wind
			// then shifts position and normal, and normalising comes after both because each can
			// change the normal's length.
			WriteBoneSources();
			WriteWind();
			WriteNormalFinish();
			// The steps above work on xyz. Without a w of 1 the translation row of the projection,
			// and of the matrices used by later texture outputs, would be scaled wrongly.
			myText.Append("\t%s.w = 1; \n", "transfXYZ");
			myText.Append("\tvsout.oPos = mul(%s, ourProjection); \n", "transfXYZ");
		}

		// Blends over the bones with r0 as the product of the current bone and r2, r3 and r4 as
		// running sums of position, normal and colour. The last bone writes to the final target:
		// for two bones r2 = r0 * weight x, then transfXYZ = r0 * weight y + r2.
		void WriteSkinning(s32 aPositionBones, s32 aNormalBones)
		{
			myText.Append("\t// Transform skinned(numBoneWeights: %d, numNormalWeights: %d) \n", aPositionBones,
				aNormalBones);
			myText.AppendText("\tfloat boneIndex; \n");
			char weight[32];
			char colorTarget[32];
			// Stays a bare "vsout." without a bone colour output; each use below is guarded by
			// that same pointer.
			std::snprintf(colorTarget, sizeof(colorTarget), "vsout.%s", myBoneColorOutput ? myBoneColorOutput : "");
			for (s32 i = 0; i < aPositionBones; ++i)
			{
				const bool lastFlag = i == aPositionBones - 1;
				std::snprintf(weight, sizeof(weight), "vsin.myWeights.%s", ourHlslComponents[i]);
				// The index is used unscaled in boneIndex+3, so it counts registers, not bones.
				// With four registers a bone, bone 2 has index 8 and its colour is at 11.
				myText.Append("\tboneIndex = %s.%s; \n", "vsin.myBoneIndices", ourHlslComponents[i]);
				// The normal may follow fewer bones than the position. With a single normal bone
				// it takes that bone's rotation at full strength, without a weight.
				if (i < aNormalBones && NormalTransformed())
				{
					if (aNormalBones == 1)
						Product("m3x3", "transfNormal", myNormalName, "boneIndex");
					else
					{
						Product("m3x3", "r0", myNormalName, "boneIndex");
						if (i == 0)
							myText.Append("\tr3.xyz = r0.xyz * %s; \n", weight);
						else
							myText.Append("\t%s.xyz = r0.xyz * %s + r3.xyz; \n",
								i == aNormalBones - 1 ? "transfNormal" : "r3", weight);
					}
				}
				if (myBoneColorOutput)
				{
					// Three ways to combine colours: one bone copies its colour, the custom flag
					// takes the smallest value per component over the bones and ignores the
					// weights, and otherwise the colours are blended by weight.
					if (aPositionBones == 1)
						myText.Append("\t%s.xyz = myBonesAndAddressing[boneIndex+3]; \n", colorTarget);
					else if (myKey.myFlags & QR_VSKEY_CUSTOM01)
					{
						if (i == 0)
							myText.AppendText("\tr4.xyzw = myBonesAndAddressing[boneIndex+3]; \n");
						else
							myText.Append("\t%s.xyzw = min(myBonesAndAddressing[boneIndex+3], r4); \n",
								lastFlag ? colorTarget : "r4");
					}
					else if (i == 0)
						myText.Append("\tr4.xyzw = myBonesAndAddressing[boneIndex+3] * %s; \n", weight);
					else
						myText.Append("\t%s.xyzw = myBonesAndAddressing[boneIndex+3] * %s + r4; \n",
							lastFlag ? colorTarget : "r4", weight);
				}
				// With one bone no weight is read, so the vertex format need not have any.
				if (aPositionBones == 1)
					Product("m4x3", "transfXYZ", myPositionName, "boneIndex");
				else
				{
					Product("m4x3", "r0", myPositionName, "boneIndex");
					if (i == 0)
						myText.Append("\tr2.xyz = r0.xyz * %s; \n", weight);
					else
						myText.Append("\t%s.xyz = r0.xyz * %s + r2.xyz; \n", lastFlag ? "transfXYZ" : "r2", weight);
				}
			}
		}

		void WriteBoneSources()
		{
			// Moves the vertex along a vector from the bone table: x of the texture coordinate is
			// the table index, y the factor on the vector.
			if (mySource17 >= 0)
			{
				const s32 set = s32(myKey.myTexSources[mySource17] >> QR_VSSRC_INPUT_SHIFT);
				myText.Append("\tr0.w = vsin.myTexcoord%d.x; \n", set);
				myText.Append("\tr1.xyz = myBonesAndAddressing[r0.w] * vsin.myTexcoord%d.y; \n", set);
				if (myInputs.myColorFlag && (myKey.myFlags & QR_VSKEY_CUSTOM02))
				{
					// step gives 1 from an alpha of 1/255 upwards, so only a vertex with alpha
					// byte 0 keeps its position.
					myText.Append("\tr1.w = step((1.0/255.0), %s.a);\n", myColorName);
					myText.AppendText("\tr1.xyz *= r1.w; \n");
				}
				myText.Append("\t%s.xyz = %s.xyz + r1.xyz; \n", "transfXYZ", "transfXYZ");
			}
			if (mySource18 >= 0)
			{
				// The normal points from the table entry to the vertex, as on a sphere around that
				// centre. Its length is the distance, so WriteNormalFinish normalises it.
				const s32 set = s32(myKey.myTexSources[mySource18] >> QR_VSSRC_INPUT_SHIFT);
				myText.Append("\t%s.xyz = %s.xyz - myBonesAndAddressing[vsin.myTexcoord%d.x]; \n", "transfNormal",
					"transfXYZ", set);
			}
		}

		// Sways the vertex with a triangle wave whose phase depends on its untransformed position,
		// so neighbouring vertices move out of step. Without a normal input nothing is written,
		// even if the wind flag is set.
		void WriteWind()
		{
			if (!(myKey.myFlags & QR_VSKEY_WIND) || !myInputs.myNormalFlag)
				return;
			myText.AppendText("\tr1.x = length(myWindConst1.xyz); \n");
			myText.Append("\tr1.x += dot(%s.xyz, myWindConst2.xyz); \n", myPositionName);
			myText.AppendText("\tr1.x = r1.x * myWindConst1.w; \n");
			// frac, the stretch to -1 to 1 and abs form the triangle: phase 0 gives 1, 0.25 gives
			// 0.5, 0.5 gives 0 and 0.75 gives 0.5 again. The amplitude in myWindConst2.w then
			// scales it.
			myText.AppendText("\tr1.y = frac(r1.x); \n");
			myText.AppendText("\tr1.z = r1.y * 2.0 - 1.0; \n");
			myText.AppendText("\tr1.y = abs(r1.z); \n");
			myText.AppendText("\tr1.y = r1.y * myWindConst2.w; \n");
			// The vertex colour holds the sway direction in -1 to 1, and its length is the
			// strength. Lengths below 0.5 are zeroed, so mid grey stays still while (1, 0.5, 0.5)
			// sways fully along x. Without a colour the direction is straight up y.
			if (myInputs.myColorFlag)
			{
				myText.Append("\tr0.xyz = %s.xyz * 2.0 - 1.0; \n", myColorName);
				myText.AppendText("\tr0.w = length(r0.xyz); \n");
				myText.AppendText("\tr0.xyzw *= step(0.5, r0.w); \n");
			}
			else
				myText.AppendText("\tr0.xyzw = float4(0,1,0,1); \n");
			// The skinning loop leaves boneIndex at the last bone, so it is set back to the first
			// before the direction is rotated.
			if (mySkinnedFlag)
				myText.Append("\tboneIndex = %s.x; \n", "vsin.myBoneIndices");
			Product("m3x3", "r2", "r0", mySkinnedFlag ? "boneIndex" : "0");
			myText.AppendText("\tr2.xyz = r2.xyz * r1.y; \n");
			myText.Append("\t%s.xyz = %s.xyz + r2.xyz; \n", "transfXYZ", "transfXYZ");
			// The normal is bent by the same wave and strength as the position, then flagged so
			// that WriteNormalFinish restores unit length.
			if (myNeedNormalFlag)
			{
				myText.AppendText("\tr2.xyz = myWindConst3.xyz * r1.y * r0.w; \n");
				myText.Append("\t%s.xyz = %s.xyz + r2.xyz; \n", "transfNormal", "transfNormal");
				myWindBentNormalFlag = true;
			}
		}

		void WriteNormalFinish()
		{
			// transfNormal has no initial value in the shader, so a variant that reads it without
			// a normal input gets zeros. The test below leaves this zero vector out, as
			// normalising it would divide by zero.
			if (myNeedNormalFlag && !myInputs.myNormalFlag && mySource18 < 0)
				myText.Append("\t%s = float4(0,0,0,0); \n", "transfNormal");
			if (mySource18 >= 0 || myWindBentNormalFlag
				|| (myInputs.myNormalFlag && myNeedNormalFlag && (myKey.myFlags & QR_VSKEY_NORMALIZENORMALS)))
				myText.Append("\t%s.xyz = normalize(%s.xyz); \n", "transfNormal", "transfNormal");
		}

		void WriteFog()
		{
			if (!myKey.myFogFlag)
				return;
			myText.AppendText("\t// Fog \n");
			// Fog uses the straight-line distance from the eye, not the depth. Screen-space
			// vertices have no such distance and get 1, which means unfogged.
			if (myInputs.myPositionFlag)
			{
				myText.Append("\tr0.x = length(%s.xyz); \n", "transfXYZ");
				myText.AppendText("\tvsout.oFog = fog(r0.x, ourScaleAndFog1.zw, ourScaleSmallAndFog2.xyz); \n");
			}
			else
				myText.AppendText("\tvsout.oFog = 1; \n");
		}

		// Turns the clip position in r0 into projective texture coordinates: xy becomes xy + w and
		// w becomes 2w, so the divide gives 0 to 1 across the screen. With x = 2 and w = 4 this is
		// 6 / 8 = 0.75. z keeps the undoubled w.
		void ScreenMapping(s32 anOutput)
		{
			myText.AppendText("\tr1 = r0.xyww; \n");
			myText.AppendText("\tr1.w = r1.w + r1.w; \n");
			myText.AppendText("\tr1.xy = r1.xy + r0.w; \n");
			myText.Append("\tvsout.oT%d = r1; \n", anOutput);
		}

		// Source n writes oTn. The high bits of a source word name the vertex texture coordinate
		// set it reads, the low bits what to compute.
		void WriteTextureOutputs()
		{
			const char* xyz = "transfXYZ";
			const char* normal = "transfNormal";
			for (u32 n = 0; n < myKey.myTexSourceCount && n < QR_VertexShaderKey::MAX_TEX_SOURCES; ++n)
			{
				const u32 word = myKey.myTexSources[n];
				const u32 code = word & QR_VSSRC_CODE_MASK;
				const bool constantsFlag = (word & QR_VSSRC_CONSTANTS) != 0;
				const s32 i = s32(n);
				const s32 set = s32(word >> QR_VSSRC_INPUT_SHIFT);
				switch (code)
				{
				case QR_VSSRC_EYE_POSITION:
				case QR_VSSRC_EYE_NORMAL:
				{
					const char* source = code == QR_VSSRC_EYE_POSITION ? xyz : normal;
					if (word & QR_VSSRC_NORMALISED)
						myText.Append("\tvsout.oT%d.xyz = normalize(%s.xyz); \n", i, source);
					else
						myText.Append("\tvsout.oT%d.xyz = %s.xyz; \n", i, source);
					break;
				}
				case QR_VSSRC_EYE_REFLECTION:
					// r1 points from the vertex to the eye; negated again it is the incoming view
					// direction that reflect expects.
					myText.Append("\tr1.xyz = normalize(-%s.xyz); \n", xyz);
					myText.Append("\tvsout.oT%d.xyz = reflect(-r1.xyz, %s.xyz); \n", i, normal);
					break;
				case QR_VSSRC_SCREEN_POSITION:
					myText.Append("\tr0 = mul(%s, ourProjection); \n", xyz);
					ScreenMapping(i);
					break;
				// The third column goes to both z and w, so a projective texture read has its
				// divisor in w.
				case QR_VSSRC_PROJECTED_TEXTURE:
					// Each column gathered element by element: glslang's HLSL
					// front end fails on multi-element matrix swizzles
					// ("_m00_m10_m20_m30").
					for (s32 column = 0; column < 3; ++column)
						myText.Append("\tvsout.oT%d.%s = dot(%s, float4(myUV%dTextureProjection._m0%d, "
									  "myUV%dTextureProjection._m1%d, myUV%dTextureProjection._m2%d, "
									  "myUV%dTextureProjection._m3%d)); \n",
							i, column == 2 ? "zw" : ourHlslComponents[column], xyz, i, column, i, column, i, column, i, column);
					break;
				case QR_VSSRC_WORLD_REFLECTION:
					// The view vector is not normalised here; reflection keeps its length, so the
					// output has the right direction but the length of the eye distance.
					myText.Append("\tr1 = -%s; \n", xyz);
					myText.Append("\tr0.xyz = reflect(-r1.xyz, %s.xyz); \n", normal);
					myText.Append("\tvsout.oT%d.xyz = mul(r0.xyz, myUV%dCameraToWorld33); // m3x3 \n", i, i);
					break;
				case QR_VSSRC_SCREEN_MATRIX:
					myText.Append("\tr0 = mul(%s, myUV%dScreenUV01Matrix); \n", xyz, i);
					ScreenMapping(i);
					break;
				case QR_VSSRC_SPHERICAL_LIGHT:
					myText.Append("\tr0 = %s - myUV%dSphereicalLightDotA; \n", xyz, i);
					myText.AppendText("\tr0.xyz = normalize(r0.xyz); \n");
					// The cosine fills x, y and z alike, then C.x scales it and C.y shifts it:
					// with 0.5 in both, -1 to 1 becomes 0 to 1.
					myText.Append("\tr0.xyz = dot(r0.xyz, myUV%dSphereicalLightDotB.xyz); \n", i);
					myText.Append("\tvsout.oT%d = r0 * myUV%dSphereicalLightDotC.x + myUV%dSphereicalLightDotC.y; \n",
						i, i, i);
					break;
				case QR_VSSRC_BONE_UV_OFFSET:
					// The set needs four components: xy is the coordinate itself, z the table
					// index and w the factor on the offset.
					myText.Append("\tr1.xy = myBonesAndAddressing[vsin.myTexcoord%d.z].xy * vsin.myTexcoord%d.w; \n",
						set, set);
					myText.Append("\tvsout.oT%d.xy = vsin.myTexcoord%d.xy + r1.xy; \n", i, set);
					break;
				case QR_VSSRC_BONE_POSITION_OFFSET:
				case QR_VSSRC_BONE_CENTRE_NORMAL:
					// The coordinates were already used up by WriteBoneSources, so the output only
					// gets zeros.
					myText.Append("\tvsout.oT%d.xy = float2(0,0); \n", i);
					break;
				case QR_VSSRC_OBJECT_POSITION:
					myText.Append("\tvsout.oT%d = vsin.myPos; \n", i);
					break;
				case QR_VSSRC_WORLD_POSITION:
				case QR_VSSRC_SOFT_PARTICLE:
					if (!constantsFlag)
						break;
					myText.Append("\tvsout.oT%d.xyz = mul(%s, myUV%dCameraToWorld); // m4x3 \n", i, xyz, i);
					// Reads vsout.oPos.w, which WriteTransform has written by this point.
					if (code == QR_VSSRC_SOFT_PARTICLE)
						myText.Append("\tvsout.oT%d.w   = %s * vsout.oPos.w; // used for soft particles\n", i, "0.0001");
					break;
				case QR_VSSRC_WORLD_UV01:
					if (!constantsFlag)
						break;
					myText.AppendText("\t// Worlpos UV [0,1] \n");
					myText.Append("\tr0.xyz = mul(%s.xyzw, myUV%dWorldUV01Matrix); \n", xyz, i);
					// Takes world x and z, leaving out the height y. With an inverse size of
					// 1/1024, a world x of 256 gives 0.25.
					myText.Append("\tvsout.oT%d.xy = r0.xz * myUV%dWorldUV01InvMapSize.xy; \n", i, i);
					break;
				case QR_VSSRC_SCREEN_BLEND:
					myText.Append("\tr1 = float4(%s.xyz, 1); \n", xyz);
					myText.AppendText("\tr0 = mul(r1, ourProjection); \n");
					myText.AppendText("\tr1 = r0.xyww; \n");
					myText.AppendText("\tr1.w = r1.w + r1.w; \n");
					myText.AppendText("\tr1.xy += r0.w; \n");
					// r0.x is the place across the screen, 0 at the left and 1 at the right. It
					// weighs the two edge vectors, and the normalised result is packed from -1 to
					// 1 into 0 to 1.
					myText.AppendText("\tr0.x = r1.x / r1.w; \n");
					myText.AppendText("\tr0.y = 1 - r0.x; \n");
					myText.Append("\tr1.xyz = myUV%dScreenXWeightedLeftVector.xyz * r0.y; \n", i);
					myText.Append("\tr2.xyz = myUV%dScreenXWeightedRightVector.xyz * r0.x + r1.xyz; \n", i);
					myText.AppendText("\tr2.xyz = normalize(r2.xyz); \n");
					myText.Append("\tvsout.oT%d.xyz = r2.xyz * 0.5 + 0.5; \n", i);
					break;
				// Nothing to write, because the bone colour goes to its register during
				// WriteTransform.
				case QR_VSSRC_BONE_COLOR:
					break;
				case QR_VSSRC_DISTANCE_FADE:
					if (!constantsFlag)
						break;
					myText.AppendText("\t// Distancefade UV [0,1] \n");
					myText.Append("\tr0.x = length(%s.xyz); \n", xyz);
					// A linear ramp over the eye distance, clamped to 0 to 1 by the next two
					// statements. With x = -0.004 and y = 4, distance 750 gives 1 and distance
					// 1000 gives 0.
					myText.AppendText("\tr0.x = (r0.x * myDistanceFade.x) + myDistanceFade.y; \n");
					myText.AppendText("\tr0.x = max(r0.x, 0); \n");
					myText.Append("\tvsout.oT%d.xyzw = min(r0.xxxx, 1); \n", i);
					break;
				// The remaining codes are plain texture coordinate sets, with the code itself as
				// the set number.
				default:
					WriteTextureSet(i, s32(code), constantsFlag);
					break;
				}
			}
		}

		// A set number past the first stream's sets falls back to set 0; a stream without sets
		// uses the position, which has four components whatever the format says.
		void WriteTextureSet(s32 anOutput, s32 aCode, bool aConstantsFlag)
		{
			char input[32];
			s32 components = myInputs.myFirstStreamComponents;
			if (aCode < myInputs.myFirstStreamSets)
				std::snprintf(input, sizeof(input), "vsin.myTexcoord%d", aCode);
			else if (myInputs.myFirstStreamSets > 0)
				std::snprintf(input, sizeof(input), "%s", "vsin.myTexcoord0");
			else
			{
				std::snprintf(input, sizeof(input), "%s", "vsin.myPos");
				components = 4;
			}
			const bool packedFlag = myInputs.myPackedNormalFlag;
			if (!aConstantsFlag)
			{
				const char* swizzle = ourSwizzles[components];
				if (packedFlag)
					myText.Append("\tvsout.oT%d.%s = %s.%s * ourScaleAndFog1.y; \n", anOutput, swizzle, input, swizzle);
				else
					myText.Append("\tvsout.oT%d.%s = %s.%s; \n", anOutput, swizzle, input, swizzle);
				return;
			}
			if (packedFlag)
				myText.Append("\tr0.xy = %s.xy * ourScaleAndFog1.y; \n", input);
			else
				myText.Append("\tr0.xy = %s.xy; \n", input);
			// With z at 1 the third row of the transform is added whole, which makes it the
			// translation.
			myText.AppendText("\tr0.z = 1; \n");
			myText.Append("\tvsout.oT%d.xy = mul(r0.xyz, myUV%dTransform); \n", anOutput, anOutput);
		}

		void WriteColorOutputs()
		{
			// Without a normal or a diffuse mode there is no lighting. The vertex colour passes
			// through, except with wind, where its rgb holds the sway direction and is replaced by
			// white while alpha is kept.
			if ((!myInputs.myNormalFlag && mySource18 < 0) || myKey.myDiffuseMode == 0)
			{
				if (myInputs.myColorFlag && (myKey.myFlags & QR_VSKEY_WIND))
				{
					myText.AppendText("\tvsout.oD0.rgb = float3(1,1,1); \n");
					myText.Append("\tvsout.oD0.a = %s.a; \n", myColorName);
				}
				else if (myInputs.myColorFlag)
					myText.Append("\tvsout.oD0 = %s; \n", myColorName);
				else
					myText.AppendText("\tvsout.oD0 = float4(1,1,1,1); \n");
				return;
			}
			const char* xyz = "transfXYZ";
			const char* normal = "transfNormal";
			const bool specularFlag = myKey.mySpecularMode >= 1 && myKey.mySpecularMode <= 3;
			myText.AppendText("\tfloat4 r5; \n");
			// Light 0 supplies the specular power for every light. Without specular r5 is zeroed,
			// because lit below reads r5.y and r5.w in either case.
			if (myLights > 0 && specularFlag)
				myText.AppendText("\tr5.w = myLight0SpecularRGBAndPower.w; \n");
			else
				myText.AppendText("\tr5.xyzw = 0; \n");
			// r4 ends up in oD1 even when neither specular nor overbright writes to it, so it must
			// start at zero.
			myText.AppendText("\tr4 = float4(0,0,0,0); \n");
			for (s32 i = 0; i < myLights; ++i)
			{
				const bool directionalFlag = i < myDirectional;
				if (directionalFlag)
					myText.Append("\tr0 = myLight%dDirPosAndInvRange; \n", i);
				else
				{
					// Scales the unit direction by a falloff of 1 - (distance / range) squared,
					// cut off at 0. With range 20 and distance 10 that is 1 - 0.25 = 0.75. The dot
					// product below then already includes it.
					myText.Append("\tr1.xyz = myLight%dDirPosAndInvRange.xyz - %s.xyz; \n", i, xyz);
					myText.AppendText("\tr0.xyz = normalize(r1.xyz); \n");
					myText.Append("\tr1.xyz = r1.xyz * myLight%dDirPosAndInvRange.w; \n", i);
					myText.AppendText("\tr1.w = dot(r1.xyz, r1.xyz); \n");
					myText.AppendText("\tr0.w = 1 - r1.w; \n");
					myText.AppendText("\tr0.w = max(r0.w, 0); \n");
					myText.AppendText("\tr0.xyz = r0.xyz * r0.w; \n");
				}
				myText.Append("\tr5.x = dot(%s.xyz, r0.xyz); \n", normal);
				// Spreads the cosine from -1 to 1 over 0 to 1, so -0.5 gives 0.25 instead of being
				// cut to 0. Point lights are left out.
				if (directionalFlag && (myKey.myFlags & QR_VSKEY_DIFFUSEFULLDOT3RANGE))
					myText.AppendText("\tr5.x = r5.x * 0.5 + 0.5; \n");
				if (specularFlag)
				{
					myText.Append("\tr1.xyz = normalize(-%s.xyz); \n", xyz);
					// r0.w also scales the eye direction. For a point light both halves then carry
					// the same falloff and the half vector keeps its direction; for a directional
					// light it is the w of its constant.
					myText.AppendText("\tr1.xyz = r1.xyz * r0.w; \n");
					myText.AppendText("\tr2.xyz = r1.xyz + r0.xyz; \n");
					myText.AppendText("\tr2.xyz = normalize(r2.xyz); \n");
					myText.Append("\tr5.y = dot(%s.xyz, r2.xyz); \n", normal);
				}
				myText.AppendText("\tr2 = lit(r5.x, r5.y, r5.w); \n");
				// The first light assigns and later ones add, so r3 needs no clearing but is only
				// valid with at least one light.
				if (i == 0)
					myText.Append("\tr3.xyz = r2.y * myLight%dRGBAndOverbright.xyz; \n", i);
				else
					myText.Append("\tr3.xyz = r2.y * myLight%dRGBAndOverbright.xyz + r3.xyz; \n", i);
				if (specularFlag)
				{
					if (i == 0)
						myText.Append("\tr4.xyz = r2.z * myLight%dSpecularRGBAndPower.xyz; \n", i);
					else
						myText.Append("\tr4.xyz = r2.z * myLight%dSpecularRGBAndPower.xyz + r4.xyz; \n", i);
				}
				// Only light 0 feeds the overbright value, which leaves the shader in the alpha of
				// oD1.
				if (i == 0 && (myKey.myFlags & (QR_VSKEY_OVERBRIGHT | QR_VSKEY_OVERBRIGHTHALF)))
					myText.AppendText("\tr4.w = myLight0RGBAndOverbright.w * r2.y; \n");
			}
			const bool ambienceFlag = !(myKey.myFlags & QR_VSKEY_NOAMBIENCEINLIGHTCALC);
			if (myLights > 0)
			{
				if (myKey.myDiffuseMode == 3)
				{
					if (ambienceFlag)
					{
						myText.AppendText("\tr0.xyz = r3.xyz + myAmbience.xyz; \n");
						myText.Append("\tvsout.oD0.xyz = r0.xyz * %s.xyz; \n", myColorName);
					}
					else
						myText.Append("\tvsout.oD0.xyz = r3.xyz * %s.xyz; \n", myColorName);
				}
				else
					myText.AppendText(
						ambienceFlag ? "\tvsout.oD0.xyz = r3.xyz + myAmbience.xyz; \n" : "\tvsout.oD0.xyz = r3.xyz; \n");
				// The vertex specular replaces the rgb of oD1 only, so the overbright value in w
				// survives.
				if (myInputs.mySpecularFlag && myKey.mySpecularMode == 0)
				{
					myText.Append("\tvsout.oD1.xyz = %s; \n", mySpecularName);
					myText.AppendText("\tvsout.oD1.w = r4.w; \n");
				}
				else if (myKey.mySpecularMode == 3)
					myText.Append("\tvsout.oD1 = r4.xyzw * %s.xyzw; \n", myColorName);
				else
					myText.AppendText("\tvsout.oD1 = r4.xyzw; \n");
			}
			else
			{
				// Without lights the ambience is the whole diffuse colour, whatever the
				// no-ambience flag says.
				myText.AppendText("\tvsout.oD1 = float4(0,0,0,0); \n");
				if (myKey.myDiffuseMode == 3)
					myText.Append("\tvsout.oD0.xyz = myAmbience.xyz * %s; \n", myColorName);
				else
					myText.AppendText("\tvsout.oD0.xyz = myAmbience.xyz; \n");
			}
			myLightsWroteSpecularFlag = true;
			myText.Append("\tvsout.oD0.w = %s; \n", myAlphaName);
		}

		const QR_VertexShaderKey& myKey;
		const QR_ShaderRegisterBases& myBases;
		s32 myVariant;
		const QR_VertexShaderSettings& mySettings;
		QR_ShaderText& myText;
		HLSLInputs myInputs;
		s32 myLights = 0;
		s32 myDirectional = 0;
		bool myD3D10Flag = false;
		const char* myBinding = "register";
		bool myNeedNormalFlag = false;
		// Indices into myTexSources, with -1 for a key without such a source.
		s32 mySource17 = -1;
		s32 mySource18 = -1;
		const char* myBoneColorOutput = nullptr;
		// HLSL expressions rather than values. They start as the raw inputs, and WriteSources
		// replaces them where an input must be unpacked or swizzled.
		const char* myPositionName = "vsin.myPos";
		const char* myColorName = "vsin.myDiffuse";
		const char* mySpecularName = "vsin.mySpecular";
		const char* myNormalName = "vsin.myNormal";
		const char* myAlphaName = "1";
		bool mySkinnedFlag = false;
		bool myWindBentNormalFlag = false;
		bool myLightsWroteSpecularFlag = false;
	};
}

void QR_WriteNormalMeshHLSL(const QR_VertexShaderKey& aKey, const QR_ShaderRegisterBases& aBases, s32 aVariant,
	const QR_VertexShaderSettings& aSettings, QR_ShaderText& aTextOut)
{
	// The body is completed in a text of its own first, because QR_WriteOutputStruct takes the
	// finished text as its input.
	QR_ShaderText body;
	HLSLWriter(aKey, aBases, aVariant, aSettings, body).Write();
	QR_WriteOutputStruct(body.GetText(), aTextOut);
}

void QR_D3DVS_CompiledVertexShaderData::WriteHLSLSource(s32 aVariant, QR_ShaderText& aTextOut) const
{
	// The bases are computed for the same variant that is written, as the light count shifts the
	// groups that follow the lights.
	QR_WriteNormalMeshHLSL(myKey, ComputeRegisterBases(aVariant), aVariant, QR_VertexShaderSettings::ourSettings, aTextOut);
}
