#!/usr/bin/env python3
"""The one-definition check on small trees: each case lays out a few headers and says whether the
check passes and what its output must name."""
import os
import subprocess
import sys
import tempfile

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'check-odr')

CASES = [
    # (name, files, passes, text the output must hold)
    ('one class in two namespaces',
     {'engine/a/A.h': 'namespace engine {\nclass Info { int a; };\n}\n',
      'game/kit/B.h': 'namespace kit { class Info { int b; }; }\n'}, True, 'ok'),
    ('one class defined in two headers',
     {'engine/a/A.h': 'namespace engine {\nclass Info { int a; };\n}\n',
      'engine/b/B.h': 'namespace engine::sub {\n}\nnamespace engine {\nstruct Info { bool b; };\n}\n'}, False,
     'engine::Info is defined in engine/a/A.h, engine/b/B.h'),
    ('two enums of one name at global scope',
     {'game/kit/A.h': 'enum class State : int { A = 0 };\n', 'game/race/B.h': 'enum class State { A, B };\n'}, False,
     'State is defined in game/kit/A.h, game/race/B.h'),
    ('a nested class defined out of its class, members, comments, strings and specialisations',
     {'engine/p/P.h': 'namespace engine {\nclass Collider { struct Body; };\n}\n',
      'engine/p/Q.h': '// class Collider { };\nnamespace engine {\nstruct Collider::Body { int x; };\n'
                      'inline const char* s = "class Collider {";\n}\n'
                      'namespace std { template <> struct hash<engine::Collider> { }; }\n',
      'engine/p/R.h': 'namespace engine {\nclass Other { class Collider { }; };\n}\n'}, True, 'ok'),
    ('tests may define what they like', {'tests/x/A.h': 'class T {};\n', 'tests/y/B.h': 'class T {};\n'}, True, 'ok'),
]


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), 'w') as out:
                out.write(text)
        result = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr


def main():
    failed = 0
    for name, files, passes, text in CASES:
        code, out = run(files)
        ok = (code == 0) == passes and text in out
        print('%s: %s' % ('ok  ' if ok else 'FAIL', name))
        if not ok:
            failed += 1
            print('  exit %d, expected %s; output:\n%s' % (code, 'pass' if passes else 'failure', out))
    print('%d passed, %d failed' % (len(CASES) - failed, failed))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
