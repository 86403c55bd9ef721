import { Check, Package, Search, Store } from 'lucide-preact';
import { useMemo, useState } from 'preact/hooks';
import { BRAND_TEXT, FIELD, FieldIcon } from '../ui/form';
import {
  BUSINESS_TYPE_CATEGORIES,
  categoryCaption,
  visibleBusinessTypes,
  type BusinessCategoryId,
  type BusinessTypeEntry,
} from './business-types';
import { usePresence } from './use-presence';

export interface BusinessTypeSelectorProps {
  /** The chosen type id ("" for none). */
  selected: string;
  /** Told the id of a type when the user chooses it (also the one already chosen). */
  onSelect: (id: string) => void;
}

/** Length of a card's way in and out as the filter changes. */
const CARD_MOTION_MS = 200;

/** Search, category filters and a grid of type cards to choose the kind of business. */
export function BusinessTypeSelector({ selected, onSelect }: BusinessTypeSelectorProps) {
  const [category, setCategory] = useState<BusinessCategoryId | null>(null);
  const [search, setSearch] = useState('');
  const visible = useMemo(() => visibleBusinessTypes(category, search), [category, search]);
  const cards = usePresence(visible, (type) => type.id, CARD_MOTION_MS);
  const clear = () => {
    setSearch('');
    setCategory(null);
  };
  return (
    <div class="space-y-4">
      <FieldIcon icon={Search}>
        <input
          type="search"
          aria-label="Buscar tipo de negocio"
          placeholder="Buscar tipo de negocio..."
          value={search}
          onInput={(event) => setSearch(event.currentTarget.value)}
          class={FIELD}
        />
      </FieldIcon>
      <div class="flex flex-wrap gap-2" role="group" aria-label="Categorías">
        <FilterButton active={category === null} onClick={() => setCategory(null)} label="Todos" />
        {BUSINESS_TYPE_CATEGORIES.map((c) => (
          <FilterButton
            key={c.id}
            active={category === c.id}
            onClick={() => setCategory(c.id)}
            emoji={c.emoji}
            label={c.name}
          />
        ))}
      </div>
      {visible.length === 0 ? (
        <EmptyState onClear={clear} />
      ) : (
        <div class="grid max-h-[400px] grid-cols-2 gap-3 overflow-y-auto p-1 md:grid-cols-3 lg:grid-cols-4">
          {cards.map(({ item, leaving }) => (
            <TypeCard
              key={item.id}
              type={item}
              chosen={item.id === selected}
              leaving={leaving}
              onChoose={() => onSelect(item.id)}
            />
          ))}
        </div>
      )}
    </div>
  );
}

function FilterButton({
  active,
  onClick,
  emoji,
  label,
}: {
  active: boolean;
  onClick: () => void;
  emoji?: string;
  label: string;
}) {
  const look = active
    ? 'border-primary bg-primary text-[#052e16] shadow-sm shadow-primary/25'
    : 'border-border bg-card/60 text-muted-foreground hover:bg-muted hover:text-foreground';
  return (
    <button
      type="button"
      aria-pressed={active}
      aria-label={emoji ? label : undefined}
      onClick={onClick}
      class={`inline-flex h-9 cursor-pointer items-center gap-1.5 rounded-full border px-4 text-sm font-medium transition ${look}`}
    >
      {emoji && <span aria-hidden="true">{emoji}</span>}
      {/* A category's name gives way to its emoji on small screens. */}
      <span class={emoji ? 'hidden sm:inline' : ''}>{label}</span>
    </button>
  );
}

interface TypeCardProps {
  type: BusinessTypeEntry;
  chosen: boolean;
  leaving: boolean;
  onChoose: () => void;
}

function TypeCard({ type, chosen, leaving, onChoose }: TypeCardProps) {
  const Glyph = type.category === 'otros' ? Package : Store;
  const look = chosen
    ? 'border-primary bg-primary/10 shadow-md shadow-primary/20'
    : 'border-border bg-card/60 hover:border-primary/50 hover:bg-muted/60';
  return (
    <button
      type="button"
      aria-pressed={chosen}
      tabIndex={leaving ? -1 : undefined}
      aria-hidden={leaving ? true : undefined}
      onClick={onChoose}
      class={`relative flex cursor-pointer flex-col items-center gap-2 rounded-xl border-2 p-4 text-center transition-[transform,border-color,background-color] duration-200 hover:scale-[1.02] active:scale-[0.98] ${look} ${leaving ? 'type-card-out' : 'type-card-in'}`}
    >
      {chosen && (
        <span class="absolute top-2 right-2 flex size-5 items-center justify-center rounded-full bg-primary text-[#052e16]">
          <Check class="size-3.5" aria-hidden="true" />
        </span>
      )}
      <span
        class={`flex size-11 items-center justify-center rounded-lg ${chosen ? `bg-primary/20 ${BRAND_TEXT}` : 'bg-muted text-muted-foreground'}`}
      >
        <Glyph class="size-5" aria-hidden="true" />
      </span>
      <span class="line-clamp-2 text-sm leading-tight font-semibold">{type.name}</span>
      <span class="text-xs text-slate-600 dark:text-muted-foreground">{categoryCaption(type.category)}</span>
    </button>
  );
}

function EmptyState({ onClear }: { onClear: () => void }) {
  return (
    <div class="flex flex-col items-center gap-2 py-10 text-center">
      <p class="text-sm text-muted-foreground">No se encontraron tipos de negocio</p>
      <button
        type="button"
        onClick={onClear}
        class={`cursor-pointer text-sm font-medium hover:underline ${BRAND_TEXT}`}
      >
        Limpiar filtros
      </button>
    </div>
  );
}
