import os, re, sys
root = sys.argv[1] if len(sys.argv) > 1 else '.'
skip = {'build', '.git'}
hdr = {}
files = []
for d, dirs, fs in os.walk(root):
    dirs[:] = [x for x in dirs if x not in skip and not x.startswith('build')]
    for f in fs:
        p = os.path.relpath(os.path.join(d, f), root)
        if f.endswith('.h'):
            if f in hdr and hdr[f] != p:
                print('duplicate header name', f, hdr[f], p); sys.exit(1)
            hdr[f] = p
        if f.endswith(('.h', '.cpp')):
            files.append(p)
pat = re.compile(r'^(\s*#\s*include\s+")([^"/]+\.h)(")', re.M)
n = 0
for p in files:
    s = open(os.path.join(root, p), encoding='utf-8').read()
    def rep(m):
        name = m.group(2)
        return m.group(1) + hdr[name] + m.group(3) if name in hdr else m.group(0)
    t = pat.sub(rep, s)
    if t != s:
        open(os.path.join(root, p), 'w', encoding='utf-8').write(t); n += 1
print('rewritten', n)
