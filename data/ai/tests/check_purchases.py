#!/usr/bin/python3
# Checks the demo AI files against the unit types they buy: every type an AI
# file's decision tree buys (its AGENT_MANAGER leaves) is of one side, and a
# claimable container among them (a "ControlPointContainer", or a
# "Container" with "myClaimableFlag") can be crewed by a type of that side.
# An empty claimable container belongs to no one: a bot that bought one
# would own nothing it paid for.
# Run: check_purchases.py <agent types .zadiv> <AI file .zadiv>...
import re
import sys


def parse(path):
    # A node: (header words, members {name: value}, children [node]).
    root = ([], {}, [])
    stack = [root]
    pending = None
    with open(path, encoding='utf-8') as source:
        for raw in source:
            line = re.sub(r'//.*', '', raw).strip()
            if not line or line.startswith('INCLUDE'):
                continue
            if line == '{':
                node = (pending or [], {}, [])
                stack[-1][2].append(node)
                stack.append(node)
                pending = None
                continue
            if line == '}':
                if pending is not None:
                    stack[-1][1][pending[0]] = ' '.join(pending[1:])
                    pending = None
                stack.pop()
                continue
            if pending is not None:
                # The line before was a member, not a header.
                stack[-1][1][pending[0]] = ' '.join(pending[1:])
            pending = line.split()
    return root


def walk(node):
    yield node
    for child in node[2]:
        yield from walk(child)


def crew_types(agent_type):
    # The container kinds a type can ride in: ('cpc', n) or ('container', n).
    kinds = set()
    for node in walk(agent_type):
        name = node[0][0] if node[0] else ''
        if name == 'CPC_Containable':
            kinds.add(('cpc', node[1].get('myCPC_ContainableType', '0')))
        elif name == 'Containable':
            kinds.add(('container', node[1].get('myContainableType', '0')))
    return kinds


def claimable_kind(agent_type):
    for node in walk(agent_type):
        name = node[0][0] if node[0] else ''
        if name == 'ControlPointContainer':
            return ('cpc', node[1].get('myCPC_ContainerType', '0'))
        if name == 'Container' and node[1].get('myClaimableFlag', '0') not in ('0', ''):
            return ('container', node[1].get('myContainerType', '0'))
    return None


def main():
    types = {}
    for node in walk(parse(sys.argv[1])):
        if len(node[0]) == 2 and node[0][0] == 'AgentType':
            types[node[0][1]] = node
    failures = []
    for path in sys.argv[2:]:
        bought = []
        for node in walk(parse(path)):
            if node[1].get('myManager') == 'AGENT_MANAGER' and 'myManagedAgentType' in node[1]:
                bought.append(node[1]['myManagedAgentType'])
        sides = {types[name][1].get('myTeam') for name in bought if name in types}
        unknown = [name for name in bought if name not in types]
        if unknown:
            failures.append('%s buys unknown types %s' % (path, unknown))
        if len(sides) != 1:
            failures.append('%s buys for sides %s' % (path, sorted(s or '?' for s in sides)))
            continue
        side = sides.pop()
        crews = set()
        for name, agent_type in types.items():
            if agent_type[1].get('myTeam') == side:
                crews |= crew_types(agent_type)
        for name in bought:
            kind = claimable_kind(types[name]) if name in types else None
            if kind and kind not in crews:
                failures.append('%s buys %s, a claimable container no %s type can crew' % (path, name, side))
        print('%s: %d unit types bought for %s' % (path, len(bought), side))
    for failure in failures:
        print('FAIL: ' + failure)
    return 1 if failures or len(sys.argv) < 3 else 0


sys.exit(main())
