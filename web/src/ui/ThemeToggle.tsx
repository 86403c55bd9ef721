import { Check, Moon, Sun } from 'lucide-preact';
import type { ComponentChild } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { useTheme } from './ThemeProvider';
import type { ThemeSetting } from './theme';

const BUTTON =
  'relative inline-flex size-9 shrink-0 items-center justify-center rounded-md border border-input ' +
  'bg-background shadow-xs transition-colors';

const ITEM =
  'flex w-full cursor-default items-center gap-2 rounded-sm px-2 py-1.5 text-left text-sm ' +
  'outline-none transition-colors hover:bg-muted focus-visible:bg-muted';

const CHOICES: { setting: ThemeSetting; label: string; icon: ComponentChild }[] = [
  { setting: 'light', label: 'Claro', icon: <Sun class="size-4" aria-hidden="true" /> },
  { setting: 'dark', label: 'Oscuro', icon: <Moon class="size-4" aria-hidden="true" /> },
  {
    setting: 'system',
    label: 'Sistema',
    icon: (
      <span class="w-4 text-center text-xs leading-none" aria-hidden="true">
        💻
      </span>
    ),
  },
];

/** Square outline button with a menu of the three theme settings. */
export function ThemeToggle() {
  const [mounted, setMounted] = useState(false);
  useEffect(() => setMounted(true), []);
  // Before mount the setting is not known to the component yet: a placeholder keeps the layout.
  if (!mounted) {
    return (
      <button type="button" class={`${BUTTON} cursor-not-allowed opacity-50`} disabled>
        <Sun class="size-[1.2rem]" aria-hidden="true" />
      </button>
    );
  }
  return <ThemeMenu />;
}

function ThemeMenu() {
  const { setting, setTheme } = useTheme();
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  const trigger = useRef<HTMLButtonElement>(null);

  useEffect(() => {
    if (!open) return;
    root.current?.querySelector<HTMLElement>('[aria-checked="true"]')?.focus();
    const onPointer = (event: PointerEvent) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      setOpen(false);
      trigger.current?.focus();
    };
    document.addEventListener('pointerdown', onPointer);
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('pointerdown', onPointer);
      document.removeEventListener('keydown', onKey);
    };
  }, [open]);

  const choose = (next: ThemeSetting) => {
    setTheme(next);
    setOpen(false);
    trigger.current?.focus();
  };

  return (
    <div ref={root} class="relative">
      <button
        ref={trigger}
        type="button"
        class={`${BUTTON} cursor-pointer hover:bg-muted`}
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen(!open)}
      >
        <Sun
          class="size-[1.2rem] scale-100 rotate-0 transition-all dark:scale-0 dark:-rotate-90"
          aria-hidden="true"
        />
        <Moon
          class="absolute size-[1.2rem] scale-0 rotate-90 transition-all dark:scale-100 dark:rotate-0"
          aria-hidden="true"
        />
        <span class="sr-only">Toggle theme</span>
      </button>
      {open && (
        <div
          role="menu"
          class="absolute right-0 z-50 mt-2 min-w-36 rounded-md border border-border bg-popover p-1 text-popover-foreground shadow-lg"
          onKeyDown={(event) => moveFocus(event, root.current)}
        >
          {CHOICES.map((choice) => (
            <button
              key={choice.setting}
              type="button"
              role="menuitemradio"
              aria-checked={setting.value === choice.setting}
              class={ITEM}
              onClick={() => choose(choice.setting)}
            >
              {choice.icon}
              {choice.label}
              {setting.value === choice.setting && (
                <Check class="ml-auto size-3.5 text-muted-foreground" aria-hidden="true" />
              )}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}

/** Arrow keys move between the menu entries, wrapping at both ends. */
function moveFocus(event: KeyboardEvent, root: HTMLElement | null): void {
  if (!root || (event.key !== 'ArrowDown' && event.key !== 'ArrowUp')) return;
  event.preventDefault();
  const items = [...root.querySelectorAll<HTMLElement>('[role="menuitemradio"]')];
  const at = items.indexOf(document.activeElement as HTMLElement);
  const step = event.key === 'ArrowDown' ? 1 : -1;
  items[(at + step + items.length) % items.length]?.focus();
}
