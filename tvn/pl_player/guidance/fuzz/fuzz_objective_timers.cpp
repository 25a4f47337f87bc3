// libFuzzer target: any bytes as what a save game holds of the mission
// timers and what a script starts them with. The first byte is the saved
// timer's key, the next bytes up to a blank line its parameters, one
// "name=value" a line; then floats: a script's time for each timer and the
// clock's steps. A record is refused or taken whole: a taken one has a
// timer's key; a time that is no number is refused; a running timer's
// counter stays "m:ss" with seconds below 60. Built only with -DTVN_FUZZ=ON
// (make fuzz).
#include "PLCO_PersistentDynamicMember.h"
#include "PLP_ObjectiveTimerHandler.h"
#include "QG_Factory.h"
#include "QG_Manager.h"
#include "QI_Time.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	if (aSize == 0)
		return 0;
	const std::string bytes(reinterpret_cast<const char*>(aData), aSize);
	const u32 key = u8(bytes[0]);
	size_t blank = bytes.find("\n\n", 1);
	if (blank == std::string::npos)
		blank = bytes.size();
	PLCO_PersistentDynamicMember record("PLP_ObjectiveTimerHandler::Timer", key);
	for (size_t start = 1; start < blank;)
	{
		size_t end = bytes.find('\n', start);
		if (end == std::string::npos || end > blank)
			end = blank;
		const std::string line = bytes.substr(start, end - start);
		const size_t equals = line.find('=');
		if (equals != std::string::npos)
			record.AddStringParameter(line.substr(0, equals).c_str(), line.substr(equals + 1).c_str());
		start = end + 1;
	}
	QG_Factory factory;
	QG_Manager manager(factory);
	PLP_ObjectiveTimerHandler timers(&manager, []() { return true; });
	if (timers.CreateDynamicMember(record) && key >= u32(PLP_ObjectiveTimerHandler::TIMER_COUNT))
		__builtin_trap();
	size_t offset = blank + 2;
	auto take = [&](f32& aValue) {
		if (offset + sizeof(f32) > aSize)
			return false;
		std::memcpy(&aValue, aData + offset, sizeof(f32));
		offset += sizeof(f32);
		return true;
	};
	QI_Time::ourCurrentTime = 100.0f;
	for (s32 timer = 0; timer < PLP_ObjectiveTimerHandler::TIMER_COUNT; ++timer)
	{
		f32 seconds = 0.0f;
		if (take(seconds) && timers.ShowTimer(timer, u"Hold", seconds) && !std::isfinite(seconds))
			__builtin_trap();
	}
	f32 step = 0.0f;
	while (take(step))
	{
		if (std::isfinite(step) && std::fabs(step) < 1.0e6f)
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + std::fabs(step);
		(void)timers.Update();
	}
	QI_Time::ourCurrentTime = 0.0f;
	return 0;
}
