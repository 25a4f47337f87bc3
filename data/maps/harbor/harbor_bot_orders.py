# A server script for the harbor that orders a bot's units about as a
# mission does, when the player of slot 0 asks for it by a player event:
# "orders" has the bot's tank fire at the ground, at the player's tank and
# at its own riflemen, its empty transport unload, its riflemen fire at the
# ground and enter the harbormaster's office and its engineers the razed
# fish market and then the office; the engineers repair the tank and the
# player's tank; it slows the tank and reads its heading, turns the
# transport's sight off, asks for formation places off the map, damages the
# eastern fence, sets the weather and the bot's action points. "abilities"
# has the engineers lay a mine, dress the riflemen's wounds and lay smoke;
# "points" makes the warehouse a command point of the first team with a
# fortification zone; "owner" puts the engineers into the transport and
# gives the bot's tank to the player; "objectives" gives the player of slot
# 0 an objective, renames it and completes it. The units are named by their
# ids (the matchsim script spawns them in a fixed order). Every answer goes
# by chat to the player of slot 0; the script keeps no state of its own.
import tvn.game
from tvn.common.math import Vector3
from tvn.game import Buildings, Players, Units

# The bot's units, then the player's.
BOT_TANK = 0
BOT_RIFLES = 1
BOT_TRANSPORT = 2
BOT_ENGINEERS = 3
PLAYER_TANK = 5
# The script's player ids: the human of slot 0 and the bot of slot 1.
HUMAN = 1
BOT = 2


def Tell(aText):
    try:
        Players[HUMAN].ChatMessage(aText)
    except Exception:
        pass


def Try(aText, aCall):
    try:
        Tell("%s = %r" % (aText, aCall()))
    except Exception as error:
        Tell("%s raised %s: %s" % (aText, type(error).__name__, error))


def Orders():
    tank = Units[BOT_TANK]
    Try("tank fires at the ground", lambda: tank.Attack(Vector3(440.0, tank.Position.Y, 300.0)))
    Try("tank fires at the player's tank", lambda: tank.Attack(Units[PLAYER_TANK]))
    Try("tank fires at its own riflemen", lambda: tank.Attack(Units[BOT_RIFLES]))
    Try("empty transport unloads", lambda: Units[BOT_TRANSPORT].UnloadAll())
    Try("riflemen fire at the ground", lambda: Units[BOT_RIFLES].Attack(Vector3(420.0, Units[BOT_RIFLES].Position.Y, 280.0)))
    Try("riflemen enter the office", lambda: Units[BOT_RIFLES].Enter(Buildings["harborOffice"]))
    Try("engineers enter the razed market", lambda: Units[BOT_ENGINEERS].Enter(Buildings["fishMarket"]))
    Try("engineers enter the office", lambda: Units[BOT_ENGINEERS].Enter(Buildings["harborOffice"]))
    Try("engineers repair the tank", lambda: tvn.game.UnitRepair(BOT_ENGINEERS, BOT_TANK))
    Try("engineers repair the player's tank", lambda: tvn.game.UnitRepair(BOT_ENGINEERS, PLAYER_TANK))
    Try("tank slowed", lambda: tank.AddMaxSpeedModification(0.5))

    def SightOff():
        transport = Units[BOT_TRANSPORT]
        transport.LosDisabled = True
        return transport.IsLosDisabled()
    Try("transport's sight off", SightOff)
    Try("tank's heading", lambda: round(tank.Heading, 2))
    Try("SetWeather", lambda: tvn.game.SetWeather("drizzle"))
    Try("DamageGameObject", lambda: tvn.game.DamageGameObject("eastFence", 40))
    Try("formation off the map", lambda: len(tvn.game.MoveUnits([BOT_TANK, BOT_RIFLES], Vector3(-300.0, 0.0, -300.0), Vector3(0.0, 0.0, 1.0), 1, 8.0)))

    def SetAP():
        Players[BOT].CurrentAP = 300
        Players[BOT].MaxAP = 5000
        return (Players[BOT].CurrentAP, Players[BOT].MaxAP)
    Try("bot's AP", SetAP)


def Abilities():
    engineers = Units[BOT_ENGINEERS]
    Try("engineers lay a mine", lambda: engineers.SpecialAbilities["harborMine"].Activate(Vector3(440.0, 0.0, 290.0), Vector3(0.0, 0.0, 1.0)))
    Try("engineers dress the riflemen", lambda: engineers.SpecialAbilities["fieldDressing"].Activate(Units[BOT_RIFLES]))
    Try("engineers lay smoke", lambda: engineers.SpecialAbilities["smokeScreen"].Activate())


def Points():
    Try("CreateCommandPointEx", lambda: tvn.game.CreateCommandPointEx("cpWarehouse", 0, 0))
    Try("CreatePerimeterPointEx", lambda: tvn.game.CreatePerimeterPointEx("cpWarehouse", "cpWarehouse"))
    Try("CreateFortificationPointEx", lambda: tvn.game.CreateFortificationPointEx("fortWarehouseNest", "cpWarehouse", "cpWarehouse"))
    Try("SetCommandPointOwner", lambda: tvn.game.SetCommandPointOwner("cpWarehouse", 1))


def Objectives():
    Try("SetObjective", lambda: tvn.game.SetObjective(1, "holdThePier", 2, 0, -1, Vector3(415.0, 6.0, 1201.0), "primary", "new"))
    Try("UpdateObjective", lambda: tvn.game.UpdateObjective(1, "holdThePier", "holdTheQuay", 1, 0, -1, Vector3(415.0, 6.0, 1201.0), "primary"))
    Try("SetObjective completed", lambda: tvn.game.SetObjective(1, "holdTheQuay", 2, 0, -1, Vector3(), "primary", "completed"))


def Owner():
    Try("engineers board the transport", lambda: Units[BOT_ENGINEERS].Enter(Units[BOT_TRANSPORT]))
    Try("tank to the player", lambda: Units[BOT_TANK].SetOwner(Players[HUMAN]))
    Try("tank's owner", lambda: Units[BOT_TANK].Owner.Id)


ACTIONS = {"orders": Orders, "abilities": Abilities, "points": Points, "objectives": Objectives, "owner": Owner}


def OnInit():
    pass


def OnLoad():
    pass


def OnPlayerEvent(anEvent, aSlot, *someArguments):
    if aSlot == 0 and anEvent in ACTIONS:
        ACTIONS[anEvent]()
