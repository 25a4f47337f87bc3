// Camera path files (".campath"): a small XML text whose root's children are
// commands on a time cursor in seconds (the root's name is not compared; the
// writer names it "campath"). Elements, in document order:
//
//   element        attributes                                     effect
//   wait           time                                           cursor += time (may be negative)
//   starttime      time                                           myStartTime
//   demooffset     time                                           myDemoOffset
//   splinetype     value (int)                                    mySplineType
//   loopreplay     value (int)                                    myLoopFlag = value != 0
//   campos         x y z                                          position key, fixed point
//   camorbitunit   distance pitch(deg) orbittime id(int)          position key orbiting a unit
//   lookforward    -                                              look key along the travel
//   lookat         x y z                                          look key, fixed point
//   lookatunit     id (int)                                       look key at a unit
//   upvector       x y z                                          up key
//   setfov         fov (deg)                                      fov key
//   shakepos       x y z duration hz fade(int)                    position shake
//   shakerot       heading pitch bank(deg) duration hz fade(int)  rotation shake
//   shakerandom    strength duration                              random shake
//   warfilter      strength duration                              war-filter pulse
//   setmood        mood                                           mood change
//   explosion      x y z forestdestroyradius explosionforce radius strength
//
// Every item is made at the cursor's time; a spline key is ignored when its
// list already holds a key at that time. The path's length is the final
// cursor. Numbers read as atof/atoi from their first 31 characters; text
// that is no number, and a number that is not finite, reads as 0.
//
// Writing keeps every item at its exact time: groups of equal time in
// ascending order, each after a wait from the previous group (the first
// after a wait from 0 when it does not lie at 0), every value with the
// digits its float needs, explosions and war-filter pulses in the reader's
// forms, and a last wait up to the path's length. A saved path reloads
// equal. Lines end in CR LF.
#include "TV3D_CinematicCamera.h"

#include "QC_Debug.h"
#include "QC_Xml.h"
#include "QF_File.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
	constexpr f32 locCampathDegToRad = 0.017453292f;

	f32 locCampathFloat(const QC_Xml::Element& anElement, const char* aName)
	{
		f32 value = anElement.GetAttributeValue(aName).ToFloat();
		return std::isfinite(value) ? value : 0.0f;
	}

	s32 locCampathInt(const QC_Xml::Element& anElement, const char* aName)
	{
		return anElement.GetAttributeValue(aName).ToInt();
	}

	// Angles in degrees: the file's number is taken whole (as a double)
	// before the conversion, so that the writer's degrees, printed with
	// every digit, convert back to the very float that was saved.
	constexpr f64 locCampathFovFactor = f64(0.0055555557f) * f64(3.1415927f);
	constexpr f64 locCampathPitchFactor = f64(locCampathDegToRad);

	f32 locCampathAngle(const QC_Xml::Element& anElement, const char* aName, f64 aFactor)
	{
		const f64 degrees = anElement.GetAttributeValue(aName).ToDouble();
		const f32 radians = f32(degrees * aFactor);
		return std::isfinite(radians) ? radians : 0.0f;
	}

	f64 locCampathDegrees(f32 aRadians, f64 aFactor)
	{
		return f64(aRadians) / aFactor;
	}

	// The wait the reader adds to aCursor to land exactly on aTarget, when
	// one float does it (a few around the plain difference are tried).
	bool locCampathWaitFor(f32 aCursor, f32 aTarget, f32& aWaitOut)
	{
		const f32 nominal = aTarget - aCursor;
		f32 down = nominal;
		f32 up = nominal;
		for (s32 step = 0; step < 64; ++step)
		{
			for (f32 wait : {down, up})
				if (aCursor + wait == aTarget)
				{
					aWaitOut = wait;
					return true;
				}
			down = std::nextafter(down, -INFINITY);
			up = std::nextafter(up, INFINITY);
		}
		return false;
	}

	void locCampathAppend(QC_Str<char>& aText, const char* aFormat, ...) QC_PRINTF_FORMAT(2, 3);
	void locCampathAppend(QC_Str<char>& aText, const char* aFormat, ...)
	{
		char line[512];
		va_list args;
		va_start(args, aFormat);
		std::vsnprintf(line, sizeof(line), aFormat, args);
		va_end(args);
		aText += line;
	}

	// Moves the reader's cursor from aCursor to exactly aTarget: one wait
	// when a float sum gets there, else back to 0 (exact) and on from there
	// (0 + t is t).
	void locCampathWriteWait(QC_Str<char>& aText, f32 aCursor, f32 aTarget)
	{
		f32 wait = 0.0f;
		if (locCampathWaitFor(aCursor, aTarget, wait))
		{
			locCampathAppend(aText, "\r\n<wait time=%.9g />\r\n", wait);
			return;
		}
		locCampathAppend(aText, "\r\n<wait time=%.9g />\r\n<wait time=%.9g />\r\n", -aCursor, aTarget);
	}
}

// ---------------------------------------------------------------------------
// Tags

void TV3D_CinematicCamera::SplineKey::WriteTag(char* aBuffer, u32 aSize) const
{
	const f32* v = myValue;
	switch (myType)
	{
	case KEY_CAMPOS:
		std::snprintf(aBuffer, aSize, "<campos x=%.9g y=%.9g z=%.9g />\r\n", v[0], v[1], v[2]);
		break;
	case KEY_CAMORBITUNIT:
		std::snprintf(aBuffer, aSize, "<camorbitunit distance=%.9g pitch=%.17g orbittime=%.9g id=%i />\r\n", v[0],
			locCampathDegrees(v[1], locCampathPitchFactor), v[2], myUnitId);
		break;
	case KEY_LOOKFORWARD:
		std::snprintf(aBuffer, aSize, "<lookforward />\r\n");
		break;
	case KEY_LOOKAT:
		std::snprintf(aBuffer, aSize, "<lookat x=%.9g y=%.9g z=%.9g />\r\n", v[0], v[1], v[2]);
		break;
	case KEY_LOOKATUNIT:
		std::snprintf(aBuffer, aSize, "<lookatunit id=%i />\r\n", myUnitId);
		break;
	case KEY_UPVECTOR:
		std::snprintf(aBuffer, aSize, "<upvector x=%.9g y=%.9g z=%.9g />\r\n", v[0], v[1], v[2]);
		break;
	case KEY_SETFOV:
		std::snprintf(aBuffer, aSize, "<setfov fov=%.17g />\r\n", locCampathDegrees(v[0], locCampathFovFactor));
		break;
	default:
		aBuffer[0] = 0;
		break;
	}
}

void TV3D_CinematicCamera::CamShake::WriteTag(char* aBuffer, u32 aSize) const
{
	const f32* a = myAmplitude;
	switch (myType)
	{
	case SHAKE_POSITION:
		std::snprintf(aBuffer, aSize, "<shakepos x=%.9g y=%.9g z=%.9g hz=%.9g duration=%.9g fade=%i />\r\n", a[0], a[1], a[2],
			myFrequency, myDuration, myFadeFlag);
		break;
	case SHAKE_ROTATION:
		std::snprintf(aBuffer, aSize, "<shakerot heading=%.9g pitch=%.9g bank=%.9g hz=%.9g duration=%.9g fade=%i />\r\n", a[0], a[1],
			a[2], myFrequency, myDuration, myFadeFlag);
		break;
	case SHAKE_RANDOM:
		std::snprintf(aBuffer, aSize, "<shakerandom strength=%.9g duration=%.9g />\r\n", a[0], myDuration);
		break;
	case SHAKE_WARFILTER:
		std::snprintf(aBuffer, aSize, "<warfilter strength=%.9g duration=%.9g />\r\n", a[0], myDuration);
		break;
	default:
		aBuffer[0] = 0;
		break;
	}
}

void TV3D_CinematicCamera::MoodChange::WriteTag(char* aBuffer, u32 aSize) const
{
	std::snprintf(aBuffer, aSize, "<setmood mood=%.9g />\r\n", myMood);
}

void TV3D_CinematicCamera::Explosion::WriteTag(char* aBuffer, u32 aSize) const
{
	std::snprintf(aBuffer, aSize,
		"<explosion x=%.9g y=%.9g z=%.9g forestdestroyradius=%.9g explosionforce=%.9g radius=%.9g strength=%.9g />\r\n",
		myPosition[0], myPosition[1], myPosition[2], myForestDestroyRadius, myForce, myRadius, myStrength);
}

// ---------------------------------------------------------------------------
// Reading

bool TV3D_CinematicCamera::LoadCampath(const char* aFileName)
{
	if (!aFileName || !aFileName[0])
		return false;
	QF_File file;
	if (!file.Open(aFileName, QF_File::MODE_READ))
	{
		QC_LOG("Camera path \"%s\" not found", aFileName);
		return false;
	}
	const u8* data = file.GetData();
	const u32 size = file.GetSize();
	if (!data || size == 0)
	{
		QC_LOG("Camera path \"%s\" is empty", aFileName);
		return false;
	}
	return LoadCampathText(reinterpret_cast<const char*>(data), size, aFileName);
}

bool TV3D_CinematicCamera::LoadCampathText(const char* aText, u32 aLength, const char* aFileName)
{
	QC_Xml::Document document;
	if (!aText || !document.Parse(aText, aLength, false) || !document.GetRoot())
	{
		QC_LOG("Camera path \"%s\" does not parse", aFileName ? aFileName : "");
		return false;
	}
	Clear();
	const QC_Xml::Element& root = *document.GetRoot();
	f32 cursor = 0.0f;
	for (s32 index = 0; index < root.GetChildCount(); ++index)
	{
		const QC_Xml::Element& e = *root.GetChild(index);
		const QC_Xml::Text& name = e.GetName();
		auto point = [&e](const char* aX, const char* aY, const char* aZ, f32 (&aOut)[3]) {
			aOut[0] = locCampathFloat(e, aX);
			aOut[1] = locCampathFloat(e, aY);
			aOut[2] = locCampathFloat(e, aZ);
		};
		f32 values[3] = {0.0f, 0.0f, 0.0f};
		const f32 unused[3] = {1.0f, 0.0f, 0.0f};
		if (name.Equals("wait"))
			cursor += locCampathFloat(e, "time");
		else if (name.Equals("starttime"))
			myStartTime = locCampathFloat(e, "time");
		else if (name.Equals("demooffset"))
			myDemoOffset = locCampathFloat(e, "time");
		else if (name.Equals("splinetype"))
			mySplineType = locCampathInt(e, "value");
		else if (name.Equals("loopreplay"))
			myLoopFlag = locCampathInt(e, "value") != 0;
		else if (name.Equals("campos"))
		{
			point("x", "y", "z", values);
			(void)AddSplineKey(KEY_CAMPOS, VALUE_FIXED, values, 0, cursor);
		}
		else if (name.Equals("camorbitunit"))
		{
			values[0] = locCampathFloat(e, "distance");
			values[1] = locCampathAngle(e, "pitch", locCampathPitchFactor);
			values[2] = locCampathFloat(e, "orbittime");
			(void)AddSplineKey(KEY_CAMORBITUNIT, VALUE_ORBIT, values, locCampathInt(e, "id"), cursor);
		}
		else if (name.Equals("lookforward"))
			(void)AddSplineKey(KEY_LOOKFORWARD, VALUE_FORWARD, unused, 0, cursor);
		else if (name.Equals("lookat"))
		{
			point("x", "y", "z", values);
			(void)AddSplineKey(KEY_LOOKAT, VALUE_FIXED, values, 0, cursor);
		}
		else if (name.Equals("lookatunit"))
			(void)AddSplineKey(KEY_LOOKATUNIT, VALUE_UNIT, unused, locCampathInt(e, "id"), cursor);
		else if (name.Equals("upvector"))
		{
			point("x", "y", "z", values);
			(void)AddSplineKey(KEY_UPVECTOR, VALUE_FIXED, values, 0, cursor);
		}
		else if (name.Equals("setfov"))
		{
			values[0] = locCampathAngle(e, "fov", locCampathFovFactor);
			(void)AddSplineKey(KEY_SETFOV, VALUE_FIXED, values, 0, cursor);
		}
		else if (name.Equals("shakepos") || name.Equals("shakerot"))
		{
			const bool rotationFlag = name.Equals("shakerot");
			CamShake* shake = AddShake(rotationFlag ? SHAKE_ROTATION : SHAKE_POSITION, cursor);
			if (rotationFlag)
				point("heading", "pitch", "bank", shake->myAmplitude);
			else
				point("x", "y", "z", shake->myAmplitude);
			shake->myDuration = locCampathFloat(e, "duration");
			shake->myFrequency = locCampathFloat(e, "hz");
			shake->myFadeFlag = locCampathInt(e, "fade");
		}
		else if (name.Equals("shakerandom") || name.Equals("warfilter"))
		{
			CamShake* shake = AddShake(name.Equals("warfilter") ? SHAKE_WARFILTER : SHAKE_RANDOM, cursor);
			shake->myAmplitude[0] = locCampathFloat(e, "strength");
			shake->myDuration = locCampathFloat(e, "duration");
			shake->myFrequency = 0.0f;
			shake->myFadeFlag = 1;
		}
		else if (name.Equals("setmood"))
			(void)AddMoodChange(cursor, locCampathFloat(e, "mood"));
		else if (name.Equals("explosion"))
		{
			Explosion* explosion = AddExplosion(cursor);
			point("x", "y", "z", explosion->myPosition);
			explosion->myForestDestroyRadius = locCampathFloat(e, "forestdestroyradius");
			explosion->myForce = locCampathFloat(e, "explosionforce");
			explosion->myRadius = locCampathFloat(e, "radius");
			explosion->myStrength = locCampathFloat(e, "strength");
		}
	}
	myDuration = cursor;
	myEnabledFlag = true;
	myFileName = aFileName ? aFileName : "";
	myBasisDirtyFlag = true;
	return true;
}

// ---------------------------------------------------------------------------
// Writing

void TV3D_CinematicCamera::WriteCampathText(QC_Str<char>& aText) const
{
	aText = "";
	locCampathAppend(aText, "<campath>\r\n");
	locCampathAppend(aText, "<splinetype value=%i />\r\n", mySplineType);
	locCampathAppend(aText, "<loopreplay value=%i />\r\n", myLoopFlag ? 1 : 0);
	locCampathAppend(aText, "<starttime time=%.9g />\r\n", myStartTime);
	locCampathAppend(aText, "<demooffset time=%.9g />\r\n", myDemoOffset);

	// myItems is sorted by time; groups follow in that order. An item whose
	// time is no number cannot be placed on the cursor and is left out.
	f32 cursor = 0.0f;
	char tag[512];
	for (s32 index = 0; index < myItems.Count();)
	{
		const f32 time = myItems[index]->myTime;
		if (!std::isfinite(time))
		{
			++index;
			continue;
		}
		if (time != cursor)
		{
			locCampathWriteWait(aText, cursor, time);
			cursor = time;
		}
		for (; index < myItems.Count() && myItems[index]->myTime == time; ++index)
		{
			myItems[index]->WriteTag(tag, sizeof(tag));
			aText += tag;
		}
	}
	if (std::isfinite(myDuration) && myDuration != cursor)
		locCampathWriteWait(aText, cursor, myDuration);
	locCampathAppend(aText, "</campath>\r\n");
}

void TV3D_CinematicCamera::SaveCampath()
{
	QF_File file;
	if (myFileName.IsEmpty() || !file.Open(myFileName.GetText(), QF_File::MODE_WRITE | QF_File::MODE_REPLACE))
	{
		Message("Failed to open file for writing");
		return;
	}
	QC_Str<char> text;
	WriteCampathText(text);
	if (!file.Write(text.GetText(), text.GetLength()) || !file.Close())
	{
		file.Discard();
		Message("Failed to open file for writing");
		return;
	}
	Message("Cam path saved");
}
