"""WebDriver's input actions for the scenario's keys and a click, the same in its classic (HTTP)
and BiDi forms. The engine derives each key's `code` from its `key`, as a US keyboard has it."""
# By the scenario's (X keysym) names. Return is U+E006: U+E007 is the keypad's Enter.
KEYS = {
    "Return": "\ue006",
    "space": " ",
    "Tab": "\ue004",
    "Escape": "\ue00c",
    "Left": "\ue012",
    "F5": "\ue035",
    "Super_L": "\ue03d",
    "Super_R": "\ue053",
}
SHIFT = "\ue008"


def keys(*names):
    """One source of key actions that presses and releases each key in turn; Shift+ holds Shift."""
    actions = []
    for name in names:
        shifted = name.startswith("Shift+")
        name = name[len("Shift+"):] if shifted else name
        value = KEYS.get(name) or (name.upper() if shifted else name.lower())
        pressed = [SHIFT, value] if shifted else [value]
        actions += [{"type": "keyDown", "value": v} for v in pressed]
        actions += [{"type": "keyUp", "value": v} for v in reversed(pressed)]
    return [{"type": "key", "id": "keyboard", "actions": actions}]


def click(x, y):
    """The pointer's first button pressed and released at (x, y) of the viewport."""
    return [{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
             "actions": [{"type": "pointerMove", "x": round(x), "y": round(y), "origin": "viewport"},
                         {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]}]
