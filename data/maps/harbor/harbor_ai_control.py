# A server script for the harbor that steers the computer players as a
# mission does, when the player of slot 0 asks for it by a player event:
# "enable" switches on the bots a single-player mission starts off, "rules"
# changes what every bot may do, "hold" gives each bot a zone to hold
# and then lines to defend, "holdzone" a wider zone there alone, "area" a
# command point area, "areafar" one at (60, 300), far from the bots' start,
# "aid" the zones of its tactical aid and a tactical aid to drop, "zones"
# hides, shows and removes its zones and "trace" switches the tracing of its
# decisions on and off. Every answer goes by chat to every player; the
# script keeps no state of its own, so a saved match goes on unchanged.
import tvn.common
import tvn.game
from tvn.common.math import Vector3
from tvn.game import Players

BOT_SLOTS = range(1, 17)


def Tell(aText):
    for slot in range(1, 17):
        try:
            Players[slot].ChatMessage(aText)
        except Exception:
            pass


def Try(aText, aCall):
    try:
        Tell("%s = %r" % (aText, aCall()))
    except Exception as error:
        Tell("%s raised %s: %s" % (aText, type(error).__name__, error))


def Enable():
    for slot in BOT_SLOTS:
        Try("EnableAI %d" % slot, lambda: tvn.game.EnableAI(slot, 1))


def Rules():
    for slot in BOT_SLOTS:
        if not tvn.game.IsAIEnabled(slot):
            continue
        Try("EnableAIBuy %d" % slot, lambda: tvn.game.EnableAIBuy(slot, 1))
        Try("EnableAITAUse %d" % slot, lambda: tvn.game.EnableAITAUse(slot, 1))
        Try("EnableAISpecialAbilities %d" % slot, lambda: tvn.game.EnableAISpecialAbilities(slot, 1))
        Try("SetAISpecialAbilityOffensiveFactor %d" % slot, lambda: tvn.game.SetAISpecialAbilityOffensiveFactor(slot, 0.5))
        Try("EnableAIInfantryEnterBuildings %d" % slot, lambda: tvn.game.EnableAIInfantryEnterBuildings(slot, 1))
        Try("SetShouldBlockForIncomingArtillery %d" % slot, lambda: tvn.game.SetShouldBlockForIncomingArtillery(slot, 1))


def Hold():
    for slot in BOT_SLOTS:
        if not tvn.game.IsAIEnabled(slot):
            continue
        Try("HoldAIZone %d" % slot, lambda: tvn.game.HoldAIZone(slot, Vector3(300.0, 0.0, 300.0), 60.0,
                                                               [Vector3(300.0, 0.0, 300.0), 40.0], 0))
        Try("HoldAIZoneLine %d" % slot, lambda: tvn.game.HoldAIZoneLine(
            slot, [Vector3(260.0, 0.0, 280.0), Vector3(340.0, 0.0, 280.0), Vector3(-1.0, -1.0, -1.0),
                   Vector3(260.0, 0.0, 320.0), Vector3(340.0, 0.0, 320.0)], 30.0, [Vector3(300.0, 0.0, 300.0), 25.0], 1, 1, 1, 0))
        Try("HoldAIZoneLine no line %d" % slot, lambda: tvn.game.HoldAIZoneLine(slot, [], 30.0, []))


def HoldZone():
    for slot in BOT_SLOTS:
        if tvn.game.IsAIEnabled(slot):
            Try("HoldAIZone alone %d" % slot, lambda: tvn.game.HoldAIZone(slot, Vector3(300.0, 0.0, 300.0), 90.0,
                                                                         [Vector3(300.0, 0.0, 300.0), 40.0], 0))


def Area():
    for slot in BOT_SLOTS:
        if tvn.game.IsAIEnabled(slot):
            Try("HoldAICommandPointArea %d" % slot, lambda: tvn.game.HoldAICommandPointArea(slot, Vector3(300.0, 0.0, 300.0), slot % 2))


def AreaFar():
    for slot in BOT_SLOTS:
        if tvn.game.IsAIEnabled(slot):
            Try("HoldAICommandPointArea far %d" % slot, lambda: tvn.game.HoldAICommandPointArea(slot, Vector3(60.0, 0.0, 300.0), slot % 2))


def Aid():
    for slot in BOT_SLOTS:
        if not tvn.game.IsAIEnabled(slot):
            continue
        Try("SetAITAZones %d" % slot, lambda: tvn.game.SetAITAZones(slot, [Vector3(300.0, 0.0, 300.0), 200.0]))
        Try("DropTAUsingMeAsHost %d" % slot, lambda: tvn.game.DropTAUsingMeAsHost(slot, 0, Vector3(300.0, 0.0, 300.0),
                                                                                  Vector3(320.0, 0.0, 300.0)))


def Zones():
    for slot in BOT_SLOTS:
        if not tvn.game.IsAIEnabled(slot):
            continue
        for zone in (0, 1):
            Try("HideAIZone %d %d" % (slot, zone), lambda: tvn.game.HideAIZone(slot, zone, 1))
            Try("ShowAIZone %d %d" % (slot, zone), lambda: tvn.game.HideAIZone(slot, zone, 0))
        Try("RemoveAIZone %d" % slot, lambda: tvn.game.RemoveAIZone(slot, 1))


def Trace():
    for slot in BOT_SLOTS:
        if not tvn.game.IsAIEnabled(slot):
            continue
        Try("ScriptDebugOutputAIEnable %d" % slot, lambda: tvn.game.ScriptDebugOutputAIEnable(slot))
        Try("IsScriptDebugOutputAIEnable %d" % slot, lambda: tvn.game.IsScriptDebugOutputAIEnable(slot))
        Try("ScriptDebugOutputAIDisable %d" % slot, lambda: tvn.game.ScriptDebugOutputAIDisable(slot))
        Try("IsScriptDebugOutputAIEnable again %d" % slot, lambda: tvn.game.IsScriptDebugOutputAIEnable(slot))


ACTIONS = {"enable": Enable, "rules": Rules, "hold": Hold, "holdzone": HoldZone, "area": Area, "areafar": AreaFar, "aid": Aid, "zones": Zones, "trace": Trace}


def OnInit():
    pass


def OnLoad():
    pass


def OnPlayerEvent(anEvent, aSlot, *someArguments):
    if aSlot == 0 and anEvent in ACTIONS:
        ACTIONS[anEvent]()
