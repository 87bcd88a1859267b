// The few files the rules keep while the page runs (the highscore file and
// its replacement copy) live in memory; the page stores their bytes. A whole
// emulated file system would triple the JavaScript the page loads, so the
// system calls the C++ file code makes are answered here, and nothing else.
mergeInto(LibraryManager.library, {
  $MEM: { files: {}, dirs: { '/': 1 }, fds: {}, next: 3 },
  $memPath: function(p) { return '/' + UTF8ToString(p).split('/').filter(function(x) { return x && x !== '.'; }).join('/'); },
  $memStat__deps: ['$MEM'],
  $memStat: function(path, buf) {
    var file = MEM.files[path];
    if (!file && !MEM.dirs[path]) return -{{{ cDefine('ENOENT') }}};
    for (var i = 0; i < {{{ C_STRUCTS.stat.__size__ }}}; ++i) HEAP8[buf + i] = 0;
    {{{ makeSetValue('buf', C_STRUCTS.stat.st_mode, 'file ? 0x81b6 : 0x41ff', 'i32') }}};
    {{{ makeSetValue('buf', C_STRUCTS.stat.st_nlink, '1', 'i32') }}};
    {{{ makeSetValue('buf', C_STRUCTS.stat.st_size, 'file ? file.length : 4096', 'i64') }}};
    {{{ makeSetValue('buf', C_STRUCTS.stat.st_blksize, '4096', 'i32') }}};
    {{{ makeSetValue('buf', C_STRUCTS.stat.__st_ino_truncated, 'path.length', 'i32') }}};
    {{{ makeSetValue('buf', C_STRUCTS.stat.st_ino, 'path.length', 'i64') }}};
    return 0;
  },
  $memParent: function(path) { return path.slice(0, path.lastIndexOf('/')) || '/'; },

  __syscall_open__deps: ['$MEM', '$memPath', '$memParent'],
  __syscall_open: function(p, flags, varargs) {
    var path = memPath(p);
    if (MEM.dirs[path]) return (flags & 3) ? -{{{ cDefine('EISDIR') }}} : (MEM.fds[MEM.next] = { path: path, dir: 1 }, MEM.next++);
    if (flags & {{{ cDefine('O_DIRECTORY') }}}) return -{{{ cDefine('ENOTDIR') }}};
    if (!MEM.dirs[memParent(path)]) return -{{{ cDefine('ENOENT') }}};
    var exists = path in MEM.files;
    if (!exists && !(flags & {{{ cDefine('O_CREAT') }}})) return -{{{ cDefine('ENOENT') }}};
    if (exists && (flags & {{{ cDefine('O_CREAT') }}}) && (flags & {{{ cDefine('O_EXCL') }}})) return -{{{ cDefine('EEXIST') }}};
    if (!exists || (flags & {{{ cDefine('O_TRUNC') }}})) MEM.files[path] = new Uint8Array(0);
    MEM.fds[MEM.next] = { path: path, pos: 0, data: MEM.files[path] };
    return MEM.next++;
  },
  fd_close__deps: ['$MEM'],
  fd_close: function(fd) { delete MEM.fds[fd]; return 0; },
  $memIo__deps: ['$MEM'],
  $memIo: function(fd, iov, iovcnt, pnum, at, write) {
    var f = MEM.fds[fd];
    if (!f) {
      if (write && (fd === 1 || fd === 2)) { var n = 0; for (var k = 0; k < iovcnt; ++k) n += {{{ makeGetValue('iov', 'k * 8 + 4', 'i32') }}}; {{{ makeSetValue('pnum', 0, 'n', 'i32') }}}; return 0; }
      return {{{ cDefine('EBADF') }}};
    }
    if (f.dir) return {{{ cDefine('EISDIR') }}};
    var pos = at === null ? f.pos : at, done = 0;
    for (var i = 0; i < iovcnt; ++i) {
      var ptr = {{{ makeGetValue('iov', 'i * 8', 'i32') }}}, len = {{{ makeGetValue('iov', 'i * 8 + 4', 'i32') }}};
      if (write) {
        var data = MEM.files[f.path] || f.data;
        if (pos + len > data.length) { var grown = new Uint8Array(pos + len); grown.set(data); data = grown; }
        data.set(HEAPU8.subarray(ptr, ptr + len), pos);
        f.data = data;
        if (MEM.files[f.path] !== undefined) MEM.files[f.path] = data;
        pos += len; done += len;
      } else {
        var src = f.data, chunk = src.subarray(Math.min(pos, src.length), Math.min(pos + len, src.length));
        HEAPU8.set(chunk, ptr);
        pos += chunk.length; done += chunk.length;
        if (chunk.length < len) break;
      }
    }
    if (at === null) f.pos = pos;
    {{{ makeSetValue('pnum', 0, 'done', 'i32') }}};
    return 0;
  },
  fd_read__deps: ['$memIo'],
  fd_read: function(fd, iov, iovcnt, pnum) { return memIo(fd, iov, iovcnt, pnum, null, false); },
  fd_write__deps: ['$memIo'],
  fd_write: function(fd, iov, iovcnt, pnum) { return memIo(fd, iov, iovcnt, pnum, null, true); },
  fd_pread__deps: ['$memIo'],
  fd_pread: function(fd, iov, iovcnt, {{{ defineI64Param('offset') }}}, pnum) {
    {{{ receiveI64ParamAsI32s('offset') }}}
    return memIo(fd, iov, iovcnt, pnum, offset_low >>> 0, false);
  },
  fd_seek: function(fd, {{{ defineI64Param('offset') }}}, whence, newOffset) { return {{{ cDefine('ESPIPE') }}}; },
  fd_sync: function(fd) { return 0; },
  fd_fdstat_get: function(fd, pbuf) {
    {{{ makeSetValue('pbuf', C_STRUCTS.__wasi_fdstat_t.fs_filetype, 'fd < 3 ? 2 : 4', 'i8') }}};
    return 0;
  },
  __syscall_fstat64__deps: ['$MEM', '$memStat'],
  __syscall_fstat64: function(fd, buf) { var f = MEM.fds[fd]; return f ? memStat(f.path, buf) : -{{{ cDefine('EBADF') }}}; },
  __syscall_stat64__deps: ['$memPath', '$memStat'],
  __syscall_stat64: function(p, buf) { return memStat(memPath(p), buf); },
  __syscall_lstat64__deps: ['$memPath', '$memStat'],
  __syscall_lstat64: function(p, buf) { return memStat(memPath(p), buf); },
  __syscall_fstatat64__deps: ['$memPath', '$memStat'],
  __syscall_fstatat64: function(dirfd, p, buf, flags) { return memStat(memPath(p), buf); },
  __syscall_faccessat__deps: ['$MEM', '$memPath'],
  __syscall_faccessat: function(dirfd, p, amode, flags) { var path = memPath(p); return (path in MEM.files || MEM.dirs[path]) ? 0 : -{{{ cDefine('ENOENT') }}}; },
  __syscall_fchmod: function(fd, mode) { return 0; },
  __syscall_chmod: function(p, mode) { return 0; },
  __syscall_rename__deps: ['$MEM', '$memPath'],
  __syscall_rename: function(from, to) {
    var a = memPath(from), b = memPath(to);
    if (!(a in MEM.files)) return -{{{ cDefine('ENOENT') }}};
    MEM.files[b] = MEM.files[a];
    delete MEM.files[a];
    for (var fd in MEM.fds) if (MEM.fds[fd].path === a) MEM.fds[fd].path = b;
    return 0;
  },
  __syscall_unlink__deps: ['$MEM', '$memPath'],
  __syscall_unlink: function(p) { var path = memPath(p); if (!(path in MEM.files)) return -{{{ cDefine('ENOENT') }}}; delete MEM.files[path]; return 0; },
  __syscall_mkdir__deps: ['$MEM', '$memPath'],
  __syscall_mkdir: function(p, mode) { var path = memPath(p); if (MEM.dirs[path] || path in MEM.files) return -{{{ cDefine('EEXIST') }}}; MEM.dirs[path] = 1; return 0; },
  __syscall_rmdir: function(p) { return -{{{ cDefine('EBUSY') }}}; },
  __syscall_getcwd: function(buf, size) { if (size < 2) return -{{{ cDefine('ERANGE') }}}; HEAP8[buf] = 47; HEAP8[buf + 1] = 0; return buf; },
  __syscall_readlink: function(p, buf, size) { return -{{{ cDefine('EINVAL') }}}; },
});
