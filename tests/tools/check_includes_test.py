#!/usr/bin/env python3
"""The include checker on small trees: each case lays out a few files and says whether the checker
passes and what its output must name."""
import os
import subprocess
import sys
import tempfile

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'check-includes')

BASE = {
    'engine/core/Log.h': '',
    'game/kit/Format.h': '#include "engine/core/Log.h"\n',
    'game/arena/ArenaState.h': '#include "game/kit/Format.h"\n',
    'game/arena/ui/ArenaDialog.h': '#include "game/arena/ArenaState.h"\n',
    'game/shop/ShopGoods.h': '#include "game/arena/ArenaState.h"\n',
    'game/shop/ui/ShopPanel.h': '#include "game/shop/ShopGoods.h"\n#include "game/kit/Format.h"\n',
}

CASES = [
    # (name, files added or replaced, known list, passes, text the output must hold)
    ('the layout as it should be', {}, '', True, 'include rules: ok'),
    ('a model includes a view of its own domain',
     {'game/arena/ArenaState.cpp': '#include "game/arena/ui/ArenaDialog.h"\n'}, '', False,
     'game/arena/ArenaState.cpp:1: includes "game/arena/ui/ArenaDialog.h" (a file outside ui/ includes no ui/ header)'),
    ('a view opens another domain\'s view',
     {'game/shop/ui/ShopPanel.cpp': '#include "game/arena/ui/ArenaDialog.h"\n'}, '', False,
     'another domain only through its root headers'),
    ('the shared kit includes a domain',
     {'game/kit/Format.cpp': '#include "game/shop/ShopGoods.h"\n'}, '', False,
     'game/kit/ is shared base and includes no domain'),
    ('foundation includes game code',
     {'foundation/launcher/Start.cpp': '#include "game/shop/ShopGoods.h"\n'}, '', False, 'foundation/ stands below game/'),
    ('the framework reaches up into the interface kit',
     {'ui/dialogs/DialogUtil.h': '', 'foundation/launcher/Init.cpp': '#include "ui/dialogs/DialogUtil.h"\n'}, '', False,
     'foundation/ stands below ui/'),
    ('the platform kit reaches up into the framework',
     {'foundation/kit/Singleton.h': '', 'platform/pay/Pay.cpp': '#include "foundation/kit/Singleton.h"\n'}, '', False,
     'platform/ stands below foundation/'),
    ('protocol includes data', {'data/db/DB.h': '', 'protocol/model/Record.cpp': '#include "data/db/DB.h"\n'}, '', False,
     'protocol/ stands below data/'),
    ('engine includes the product', {'engine/core/Scene.cpp': '#include "game/kit/Format.h"\n'}, '', False,
     'engine/ includes nothing of ours outside engine/'),
    ('two headers include each other',
     {'game/shop/ShopTabs.h': '#include "game/shop/ShopGoods.h"\n',
      'game/shop/ShopGoods.h': '#include "game/shop/ShopTabs.h"\n'}, '', False, 'include circle of 2 headers'),
    ('a known view-rule break is let through',
     {'game/arena/ArenaState.cpp': '#include "game/arena/ui/ArenaDialog.h"\n'},
     'game/arena/ArenaState.cpp -> game/arena/ui/ArenaDialog.h  # opens its dialog\n', True, '1 known view-rule break'),
    ('a known break that is gone must leave the list', {},
     'game/arena/ArenaState.cpp -> game/arena/ui/ArenaDialog.h\n', False, 'no longer breaks a rule'),
    ('the known list holds no other rule',
     {'game/kit/Format.cpp': '#include "game/shop/ShopGoods.h"\n'},
     'game/kit/Format.cpp -> game/shop/ShopGoods.h\n', False, 'game/kit/ is shared base and includes no domain'),
]


def run(files, known):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), 'w') as out:
                out.write(text)
        if known:
            os.makedirs(os.path.join(root, 'tools'), exist_ok=True)
            with open(os.path.join(root, 'tools', 'check-includes.known'), 'w') as out:
                out.write(known)
        result = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr


def main():
    failed = 0
    for name, extra, known, passes, text in CASES:
        code, out = run({**BASE, **extra}, known)
        ok = (code == 0) == passes and text in out
        print('%s: %s' % ('ok  ' if ok else 'FAIL', name))
        if not ok:
            failed += 1
            print('  exit %d, expected %s; output:\n%s' % (code, 'pass' if passes else 'failure', out))
    print('%d passed, %d failed' % (len(CASES) - failed, failed))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
